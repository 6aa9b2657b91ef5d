#! args: --scene Level1
# The referee's results: completion pays 1000 coins, silences the engine and
# plays the end sound once; Next goes to the garage through the loading screen.
frames 2
call LevelManager.instance.OnLevelComplete
expect /GameController/LC_PopUp.active == true
expect /GameController/LC_PopUp/Box/LC_Score.text == "1000"
expect /GameController/LC_PopUp/Box/LC_TotalScore.text == "2000"
expect /GameController/LC_PopUp/Box/LC_Distance.text == "0.00 Km"
expect prefs.TotalCoins == 2000
expect /LevelManager/SoundManager/GameOverSource:AudioSource.oneShotCount == 1
expect /LevelManager/SoundManager/GameOverSource:AudioSource.lastOneShot == "level_end"
expect /LevelManager/SoundManager/TrainSource:AudioSource.mute == true
expect /LevelManager/SoundManager/TrainIdle:AudioSource.mute == true
expect /LevelManager/SoundManager/HornSource:AudioSource.mute == false
click Next
expect scene == "Loading"
expect GameEnums.sSceneToBeLoaded == "TrainSelection"
