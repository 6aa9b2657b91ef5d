#! args: --scene Level3_PaperTrain
# "minigameCount" counts decided boards, complete or failed: 1, 2, 3. Failures
# are counted for the run of the app only (a fresh run starts at 0); the fifth
# sets "ACHV_2" and adds 125 to "TotalScore", the sixth adds nothing more.
frames 2
expect LevelManagerPaperTrain.crashCount == 0
tap SwitchMain
until /PaperBoard/HUD/LevelComplete.active == true within 60
expect prefs.minigameCount == 1
frames 2
expect prefs.TotalScore == 120
click Next
frames 2
expect scene == "Level4_PaperTrain"
until /PaperBoard/HUD/LevelFail.active == true within 60
expect prefs.minigameCount == 2
expect LevelManagerPaperTrain.crashCount == 1
click Retry
frames 2
until /PaperBoard/HUD/LevelFail.active == true within 60
expect prefs.minigameCount == 3
expect LevelManagerPaperTrain.crashCount == 2
click Retry
frames 2
until /PaperBoard/HUD/LevelFail.active == true within 60
click Retry
frames 2
until /PaperBoard/HUD/LevelFail.active == true within 60
expect LevelManagerPaperTrain.crashCount == 4
expect prefs.ACHV_2 == 0
expect prefs.TotalScore == 120
click Retry
frames 2
until /PaperBoard/HUD/LevelFail.active == true within 60
expect LevelManagerPaperTrain.crashCount == 5
expect prefs.ACHV_2 == 1
expect prefs.TotalScore == 245
click Retry
frames 2
until /PaperBoard/HUD/LevelFail.active == true within 60
expect LevelManagerPaperTrain.crashCount == 6
expect prefs.minigameCount == 7
frames 2
expect prefs.TotalScore == 245
