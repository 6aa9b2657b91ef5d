#! args: --scene Level2_PaperTrain
# Board 2: the long blue train must cross between the two yellow ones.
frames 2
seconds 2
tap /Board/SignalNorth/Signal
until time.game >= 13.6
tap /Board/SignalNorth/Signal
until LevelManagerPaperTrain.instance.Train_reached_count == 3 within 60
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
