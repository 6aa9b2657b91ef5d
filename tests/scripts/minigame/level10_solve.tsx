#! args: --scene Level10_PaperTrain
# Board 10: as board 9 with a long pink train on the top line and a fourth northbound train, which waits at its signal until both the last yellow and the last blue train have crossed its line.
frames 2
until time.game >= 1 within 200
tap SwitchLower
until time.game >= 8.2 within 200
tap /Board/SignalLower/Signal
until time.game >= 12 within 200
tap /Board/SignalNorth/Signal
until time.game >= 16.5 within 200
tap /Board/SignalLower/Signal
until time.game >= 20 within 200
tap /Board/SignalNorth/Signal
until time.game >= 21.5 within 200
tap /Board/SignalNorth/Signal
until time.game >= 33 within 200
tap /Board/SignalNorth/Signal
until time.game >= 34.5 within 200
tap /Board/SignalNorth/Signal
until time.game >= 44 within 200
tap /Board/SignalNorth/Signal
until LevelManagerPaperTrain.instance.Train_reached_count == 12 within 200
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect Analytics.lastEvent == "2dlevel10"
