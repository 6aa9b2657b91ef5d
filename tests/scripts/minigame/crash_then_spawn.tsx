#! args: --scene @here/crash_board.json
# A crash stops every car and fails the board once, with one explosion; the
# next train to start sets everything moving again, and trains that then
# reach the finish still count, and still complete the board.
frames 2
# The middle train's last car is over x -2 at 10.7 s.
until time.game >= 10.65
set /Board/LateBlot.active true
until AddForce.Traincrash == true within 1
expect /Explosion.active == true
expect LevelManagerPaperTrain.instance._isminigameover == true
expect prefs.minigameCount == 1
# Everything stands until the bottom line's next train starts at 11 s.
until time.game >= 10.95
expect AddForce.Traincrash == true
until time.game >= 11.2
expect AddForce.Traincrash == false
until /PaperBoard/HUD/LevelFail.active == true within 5
until LevelManagerPaperTrain.instance.Train_reached_count == 3 within 60
expect prefs.minigameCount == 1
expect /PaperBoard/HUD/LevelComplete.active == false
# The middle train's last car stays stuck on the blot, so four of the five
# can arrive; with four to go the last arrival completes the board.
set /PaperBoard/Referee:LevelManagerPaperTrain.total_train 4
until LevelManagerPaperTrain.instance.Train_reached_count == 4 within 60
expect /PaperBoard/HUD/LevelComplete.active == true
expect prefs.minigameCount == 2
expect Analytics.lastEvent == "2dlevel2"
