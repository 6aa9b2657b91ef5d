#! args: --scene Level1
# A click whose press and release reach the game before one frame runs (a
# real mouse, a fast tap) acts like any other click.
frames 2
expect TrainController.instance.camCount == 0
quickclick CamBtn
expect TrainController.instance.camCount == 1
expect /GameController/Dashboard.active == true
quickclick CamBtn
expect TrainController.instance.camCount == 2
quickclick PauseBtn
expect /GameController/PausePopUp.active == true
seconds 0.5
expect time.scale == 0
quickclick pResume
expect time.scale == 1
expect /GameController/PausePopUp.active == false
