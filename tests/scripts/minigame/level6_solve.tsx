#! args: --scene Level6_PaperTrain
# Board 6: the northbound train waits at the lower signal and must be let go in the gap between the eastbound trains, which also brings it over the westbound line between the blue trains. The middle signal is a trap: held there, its tail blocks the lower crossing.
frames 2
until time.game >= 3 within 200
tap /Board/SignalNorth/Signal
until time.game >= 9.6 within 200
tap /Board/SignalNorth/Signal
until LevelManagerPaperTrain.instance.Train_reached_count == 6 within 200
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect Analytics.lastEvent == "2dlevel6"
