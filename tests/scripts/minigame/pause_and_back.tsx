#! args: --scene Level2_PaperTrain
# Ten seconds on the pause panel leave the timer where it was and it goes on
# from there; the back key pauses and resumes too. Once the board is decided
# the back key does nothing, while the pause button still opens the panel.
frames 2
seconds 3
click Pause
expect /PaperBoard/HUD/PausePanel.active == true
expect time.scale == 0
expect InGameManager.isGamePaused == true
print InGameManager.instance.timecount
expect /PaperBoard/HUD/TopBar/Timer.text == "00:03"
seconds 10
expect /PaperBoard/HUD/TopBar/Timer.text == "00:03"
expect InGameManager.instance.timecount < 3.1
expect InGameManager.instance.PauseTimeCount > 9.9
click Resume
expect time.scale == 1
expect InGameManager.isGamePaused == false
expect /PaperBoard/HUD/PausePanel.active == false
seconds 2
expect /PaperBoard/HUD/TopBar/Timer.text == "00:05"

# The back key: pause, then resume.
key escape down
key escape up
expect /PaperBoard/HUD/PausePanel.active == true
expect time.scale == 0
seconds 5
key escape down
key escape up
expect /PaperBoard/HUD/PausePanel.active == false
expect time.scale == 1
expect /PaperBoard/HUD/TopBar/Timer.text == "00:05"

# Left alone, the trains crash: the clock stops and the back key is refused.
until AddForce.Traincrash == true within 30
print InGameManager.instance.timecount
seconds 1
key escape down
key escape up
expect /PaperBoard/HUD/PausePanel.active == false
expect time.scale == 1
click Pause
expect /PaperBoard/HUD/PausePanel.active == true
expect time.scale == 0
