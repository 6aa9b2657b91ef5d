#! args: --scene Level1
# The driving controls by name: gear, head-light, brake and steering.
frames 2
expect /GameController/HUD/CoinText.text == "TotalCoins:1000"
expect /GameController/HUD/Speedometer/Needle.localEulerAngles == [0, 0, 180]
toggle RevDriveBtn on
expect TrainManager.instance.isReverse == true
expect /Trains/Train0/Coach2/RevCam.active == true
expect /GameController/GameUI/RevDriveBtn.sprite == "gear_r_lit"
toggle RevDriveBtn off
expect TrainManager.instance.isReverse == false
expect /Trains/Train0/Coach2/RevCam.active == false
expect /GameController/GameUI/RevDriveBtn.sprite == "gear_d_lit"
click LightBtn
expect /Trains/Train0/Loco/Light.active == true
click LightBtn
expect /Trains/Train0/Loco/Light.active == false
slider Throttle 0.8
press BrakeBtn
frames 1
expect TrainController.instance.isBraking == true
expect /GameController/GameUI/Throttle.value == 0
expect /LevelManager/SoundManager/BrakeSource:AudioSource.playing == true
release BrakeBtn
expect TrainController.instance.isBraking == false
expect /LevelManager/SoundManager/BrakeSource:AudioSource.playing == false
press LeftBtn
expect TrainController.instance.turnVal == -1
release LeftBtn
expect TrainController.instance.turnVal == 0
press HornBtn
expect /LevelManager/SoundManager/HornSource:AudioSource.playCount == 1
release HornBtn
expect /LevelManager/SoundManager/HornSource:AudioSource.stopCount == 1
expect GameManager.instance.totalCoins == 1000
# The cab dashboard carries its own brake, gear and steering buttons.
click CamBtn
press DashBrakeBtn
expect TrainController.instance.isBraking == true
release DashBrakeBtn
expect TrainController.instance.isBraking == false
toggle DashRevDriveBtn on
expect TrainManager.instance.isReverse == true
expect /GameController/Dashboard/DashRevDriveBtn.sprite == "gear_r_lit"
press DashRightBtn
expect TrainController.instance.turnVal == 1
release DashRightBtn
expect TrainController.instance.turnVal == 0
