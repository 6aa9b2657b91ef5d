#! args: --scene Level1
# The camera button steps through the chase, cab, side and top views; the cab
# view swaps the normal controls for the dashboard, whose throttle starts
# where the main one is.
frames 2
expect TrainController.instance.camCount == 0
expect Orbit.instance.player == "/Trains/Train0/Loco/CamPos"
expect /GameController/GameUI.active == true
expect /GameController/Dashboard.active == false
slider Throttle 0.6
click CamBtn
expect TrainController.instance.camCount == 1
expect /GameController/Dashboard.active == true
expect /GameController/GameUI.active == false
expect /GameController/Dashboard/DashThrottle.value == 0.6
expect Orbit.instance.player == "/Trains/Train0/Loco/DriverPos"
# The dashboard's throttle now drives.
slider DashThrottle 0.3
expect /GameController/GameUI/Throttle.value == 0.3
click CamBtn
expect TrainController.instance.camCount == 2
expect Orbit.instance.player == "/Trains/Train0/Loco/SidePos"
expect Orbit.instance.rot_offset == [0, 15, 0]
expect /GameController/GameUI.active == true
expect /GameController/Dashboard.active == false
click CamBtn
expect TrainController.instance.camCount == 3
expect Orbit.instance.player == "/Trains/Train0/Loco/TopPos"
click CamBtn
expect TrainController.instance.camCount == 0
expect Orbit.instance.player == "/Trains/Train0/Loco/CamPos"
