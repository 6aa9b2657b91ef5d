#! args: --scene Level1
# Pictures of the driving screen for a look by eye: the four camera views at
# speed, the pause pop-up and both results pop-ups. Files land in the current
# folder; without a display each screenshot step says it was skipped.
frames 2
slider Throttle 0.8
seconds 4
expect TrainController.instance.camCount == 0
screenshot level1_chase.png
click CamBtn
seconds 1
expect TrainController.instance.camCount == 1
expect /GameController/Dashboard.active == true
screenshot level1_cab.png
click CamBtn
seconds 1
expect TrainController.instance.camCount == 2
screenshot level1_side.png
click CamBtn
seconds 1
expect TrainController.instance.camCount == 3
screenshot level1_top.png
click PauseBtn
seconds 0.5
expect time.scale == 0
# The pop-in finished before the game froze.
expect /GameController/PausePopUp/Box.localScale == [1, 1, 1]
screenshot level1_paused.png
click pResume
expect time.scale == 1
call LevelManager.instance.OnLevelComplete
seconds 0.6
expect /GameController/LC_PopUp.active == true
expect /GameController/LC_PopUp/Box/Title.localScale == [1, 1, 1]
screenshot level1_complete.png
load Level1
frames 2
call LevelManager.instance.OnLevelFail
seconds 0.6
expect /GameController/LF_PopUp.active == true
expect /GameController/LF_PopUp/Box/Title.localScale == [1, 1, 1]
screenshot level1_failed.png
# Reversing: the rear-view mirror at the top left, clear of the controls.
load Level1
frames 2
click RevDriveBtn
slider Throttle 0.5
seconds 3
expect TrainManager.instance.isReverse == true
expect /Trains/Train0/Coach2/RevCam.active == true
screenshot level1_reverse.png
