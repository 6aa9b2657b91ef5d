#! args: --scene Level4_PaperTrain
# Board 4 left alone: the trains meet (or run into the blot) and the board is lost.
frames 2
until AddForce.Traincrash == true within 300
expect LevelManagerPaperTrain.instance._isminigameover == true
expect LevelManagerPaperTrain.instance.Train_reached_count < 4
expect LevelManagerPaperTrain.instance.total_train == 4
until /PaperBoard/HUD/LevelFail.active == true within 90
expect /PaperBoard/HUD/LevelComplete.active == false
