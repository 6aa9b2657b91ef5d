#! args: --scene LevelSelection
# Out of level 1 by its pop-ups: a failure's Retry brings the same level back
# and its Home goes to the menu, every time through the loading screen.
frames 1
click Level1
until scene == "Level1" within 6
frames 2
call LevelManager.instance.OnLevelFail
expect /GameController/LF_PopUp.active == true
click Retry
expect scene == "Loading"
until scene == "Level1" within 6
frames 2
call LevelManager.instance.OnLevelFail
click LF_Home
expect scene == "Loading"
until scene == "Menu" within 6
