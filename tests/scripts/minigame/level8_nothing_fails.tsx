#! args: --scene Level8_PaperTrain
# Board 8 left alone: the trains meet (or run into the blot) and the board is lost.
frames 2
until AddForce.Traincrash == true within 300
expect LevelManagerPaperTrain.instance._isminigameover == true
expect LevelManagerPaperTrain.instance.Train_reached_count < 8
expect LevelManagerPaperTrain.instance.total_train == 8
until /PaperBoard/HUD/LevelFail.active == true within 90
expect /PaperBoard/HUD/LevelComplete.active == false
