#! args: --scene Level4_PaperTrain
# Board 4, four trains and two signals: hold the first northbound train for
# the first eastbound one, then hold the second eastbound train while it
# crosses, and the second northbound one until that has cleared. The board
# completes once, at the fourth arrival.
frames 2
seconds 2
tap /Board/SignalNorth/Signal
until time.game >= 13.6
tap /Board/SignalNorth/Signal
until time.game >= 15.5
tap /Board/SignalNorth/Signal
tap /Board/SignalEast/Signal
until time.game >= 19
tap /Board/SignalEast/Signal
until time.game >= 24.6
tap /Board/SignalNorth/Signal
until LevelManagerPaperTrain.instance.Train_reached_count == 3 within 60
expect /PaperBoard/HUD/LevelComplete.active == false
expect prefs.minigameCount == 0
expect Analytics.eventCount == 0
until LevelManagerPaperTrain.instance.Train_reached_count == 4 within 60
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect Analytics.lastEvent == "2dlevel4"
expect Analytics.eventCount == 1
expect prefs.minigameCount == 1
expect /PaperBoard/HUD/TopBar/Trains.text == "4/4"
seconds 2
expect Analytics.eventCount == 1
expect prefs.minigameCount == 1
