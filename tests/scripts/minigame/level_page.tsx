#! args: --scene Menu
# The garage's puzzle page: a first visit opens board 1 only; with "TotalOpen"
# at 3 four boards are open and the rest stay locked without numbers; a locked
# board ignores taps; "PLAY NEXT" plays the board stored under "minigame",
# whichever boards are open.
frames 1
click PrivacyOK
click DailyClose
click minigame
frames 2
expect scene == "TrainSelection"
expect /Canvas/LevelPage.visible == true
expect prefs.minigame == 1
expect /Canvas/LevelPage/Grid/Level1:Image.sprite == "level_open"
expect /Canvas/LevelPage/Grid/Level1/Number.active == true
expect /Canvas/LevelPage/Grid/Level2:Image.sprite == "level_locked"
expect /Canvas/LevelPage/Grid/Level2/Number.active == false
expect /Canvas/LevelPage/Grid/Level10:Image.sprite == "level_locked"
click Level2
frames 2
expect scene == "TrainSelection"

# No rate-us pop-up over the page on later visits.
set prefs.RateDone 1
set prefs.TotalOpen 3
set MenuManager.isMiniGame true
load TrainSelection
frames 2
expect /Canvas/LevelPage.visible == true
expect /Canvas/LevelPage/Grid/Level4:Image.sprite == "level_open"
expect /Canvas/LevelPage/Grid/Level4/Number.active == true
expect /Canvas/LevelPage/Grid/Level5:Image.sprite == "level_locked"
expect /Canvas/LevelPage/Grid/Level5/Number.active == false
click Level3
frames 2
expect scene == "Level3_PaperTrain"

set prefs.TotalOpen 0
set prefs.minigame 4
load TrainSelection
frames 2
click PlayNext
frames 2
expect scene == "Level4_PaperTrain"
expect LevelManagerPaperTrain.instance.current_level == 4
