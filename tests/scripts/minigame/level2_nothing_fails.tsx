#! args: --scene Level2_PaperTrain
# Board 2 left alone: the trains meet (or run into the blot) and the board is lost.
frames 2
until AddForce.Traincrash == true within 300
expect LevelManagerPaperTrain.instance._isminigameover == true
expect LevelManagerPaperTrain.instance.Train_reached_count < 3
expect LevelManagerPaperTrain.instance.total_train == 3
until /PaperBoard/HUD/LevelFail.active == true within 90
expect /PaperBoard/HUD/LevelComplete.active == false
