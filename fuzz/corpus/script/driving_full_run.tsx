#! args: --scene Level1
# A whole run of Level 1 with the rails: flat out along the main line (too
# fast through the overspeed zone), the left steering button held through the
# junction volume so the train takes the branch, then the brake into the end
# station, where the level completes once the train has nearly stopped.
frames 2
slider Throttle 1
until TrainManager.instance.speed >= 150 within 40
until /Trains/Train0:RailVehicle.odometer >= 2400 within 140
expect TrainController.instance.isPanicBrakes == true
expect /Track/StraightTrack:RailCollider.enabled == true
expect /Track/BranchTrack:RailCollider.enabled == false
press LeftBtn
slider Throttle 0.4
until /Trains/Train0:RailVehicle.odometer >= 2620 within 60
expect /Route/Junction:TurnManager.canChangeCollider == true
expect /Track/BranchTrack:RailCollider.enabled == true
expect /Track/StraightTrack:RailCollider.enabled == false
release LeftBtn
until /Trains/Train0:RailVehicle.odometer >= 2770 within 60
press BrakeBtn
until /GameController/LC_PopUp.active == true within 30
expect GameManager.instance.isGameOver == true
expect GameManager.instance.totalCoins == 2000
expect prefs.UnloackedLevelsCount == 2
expect GameEnums.iCurrentLevel == 2
expect /GameController/LC_PopUp/Box/LC_Score.text == "1000"
expect /LevelManager/SoundManager/GameOverSource:AudioSource.oneShotCount == 1
release BrakeBtn
seconds 4
# Nothing more happens at the station: one result, one payment.
expect GameManager.instance.totalCoins == 2000
expect /GameController/LF_PopUp.active == false
