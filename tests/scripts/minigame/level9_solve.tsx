#! args: --scene Level9_PaperTrain
# Board 9: the lower switch turns the yellow trains off the blot; the second yellow train waits at its signal so the second northbound one can cross first, and the northbound trains wait for the blue trains and the yellow curves.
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
until LevelManagerPaperTrain.instance.Train_reached_count == 10 within 200
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect Analytics.lastEvent == "2dlevel9"
