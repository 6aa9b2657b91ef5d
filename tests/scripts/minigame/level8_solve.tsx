#! args: --scene Level8_PaperTrain
# Board 8: the upper line's switch turns its trains off the blot; the second and third northbound trains wait at their signal for the blue trains on the lower line and for the upper line's curves.
frames 2
until time.game >= 1 within 200
tap SwitchUpper
until time.game >= 12 within 200
tap /Board/SignalNorth/Signal
until time.game >= 25.3 within 200
tap /Board/SignalNorth/Signal
until time.game >= 27 within 200
tap /Board/SignalNorth/Signal
until time.game >= 35.5 within 200
tap /Board/SignalNorth/Signal
until LevelManagerPaperTrain.instance.Train_reached_count == 8 within 200
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect Analytics.lastEvent == "2dlevel8"
