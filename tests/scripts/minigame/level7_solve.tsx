#! args: --scene Level7_PaperTrain
# Board 7: blue trains and long pink ones take turns at the crossing. Each blue train waits at its signal for the pink one ahead of it, and is let go before the next blue train comes out of the tunnel behind it; the second and third pink trains wait for the blue ones.
frames 2
until time.game >= 8 within 200
tap /Board/SignalMain/Signal
until time.game >= 13.1 within 200
tap /Board/SignalMain/Signal
until time.game >= 20 within 200
tap /Board/SignalNorth/Signal
until time.game >= 27 within 200
tap /Board/SignalMain/Signal
until time.game >= 30.1 within 200
tap /Board/SignalNorth/Signal
until time.game >= 32 within 200
tap /Board/SignalNorth/Signal
until time.game >= 33.1 within 200
tap /Board/SignalMain/Signal
until time.game >= 50.5 within 200
tap /Board/SignalNorth/Signal
until LevelManagerPaperTrain.instance.Train_reached_count == 7 within 200
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect Analytics.lastEvent == "2dlevel7"
