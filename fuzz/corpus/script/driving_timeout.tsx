#! args: --scene Level1
# Running out of time fails the level with the clock left at 00:00; Retry
# brings the same level back with a fresh clock.
frames 1
set /LevelManager:LevelManager.LevelTime 3
seconds 3.1
expect /GameController/LF_PopUp.active == true
expect GameManager.instance.isGameOver == true
expect /GameController/HUD/TimeText.text == "Time 00:00"
expect /GameController/LF_PopUp/Box/LF_Score.text == "0"
expect /GameController/LF_PopUp/Box/LF_TotalScore.text == "1000"
expect /GameController/LF_PopUp/Box/LF_Distance.text == "0.00 Km"
seconds 5
expect /LevelManager/SoundManager/GameOverSource:AudioSource.oneShotCount == 1
click Retry
expect GameEnums.sSceneToBeLoaded == "Level1"
until scene == "Level1" within 6
frames 2
expect GameManager.instance.isGameOver == false
expect /GameController/HUD/TimeText.text == "Time 02:30"
