#! args: --scene Level1
# Without steering at the junction the train runs on along the straight road
# into the rockfall: the level fails, the train burns and the chase view
# circles it.
frames 2
slider Throttle 1
until /Trains/Train0:RailVehicle.odometer >= 2500 within 140
until GameManager.instance.isGameOver == true within 30
expect /Track/StraightTrack:RailCollider.enabled == true
expect /GameController/LF_PopUp.active == true
expect /GameController/LC_PopUp.active == false
expect /GameController/LF_PopUp/Box/LF_Score.text == "0"
expect /GameController/LF_PopUp/Box/LF_TotalScore.text == "1000"
expect /Trains/Train0/Loco:TrainManager.isHit == true
expect /Trains/Train0/Loco/BlastEffect.active == true
expect Orbit.instance.isrotateCam == true
seconds 1
expect Orbit.instance.height == 6
expect /LevelManager/SoundManager/GameOverSource:AudioSource.oneShotCount == 1
expect GameManager.instance.totalCoins == 1000
