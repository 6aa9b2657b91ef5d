#! args: --scene Level5_PaperTrain
# Board 5: turn the switch off the blot siding, and hold the first yellow train at its signal while the blue one crosses its curve.
frames 2
until time.game >= 1 within 200
tap SwitchMain
until time.game >= 2 within 200
tap /Board/SignalMain/Signal
until time.game >= 9.5 within 200
tap /Board/SignalMain/Signal
until LevelManagerPaperTrain.instance.Train_reached_count == 5 within 200
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect Analytics.lastEvent == "2dlevel5"
