#! args: --scene Level1_PaperTrain
# Board 1, the signal tutorial: the board slows down as the second train comes
# out of its tunnel; setting the signal to red holds it and brings the speed
# back; once the first train is over the crossing the signal goes green again.
frames 2
expect /Tutorial/Help1.active == true
until time.scale < 0.5 within 20
expect time.scale == 0.05
expect /Board/SignalPointer.active == true
expect /Tutorial/Help1.active == false
tap /Board/SignalNorth/Signal
expect time.scale == 1
expect /Board/SignalNorth/Signal:SignalManagerPaperTrain.SignalOff == true
expect /Board/SignalNorth/Signal:MeshRenderer.mesh == "paper_signal_red"
expect /Board/SignalPointer.active == false
until time.game >= 14 within 20
tap /Board/SignalNorth/Signal
expect /Board/SignalNorth/Signal:MeshRenderer.mesh == "paper_signal_green"
until LevelManagerPaperTrain.instance.Train_reached_count == 2 within 40
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect /Tutorial/Help2.active == false
frames 2
expect /PaperBoard/HUD/LevelComplete/Card/TrainsTxt.text == "2"
expect /PaperBoard/HUD/LevelComplete/Card/LevelBonusTxt.text == "120"
expect prefs.LevelStars1 == 3
