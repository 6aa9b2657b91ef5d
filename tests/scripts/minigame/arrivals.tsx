#! args: --scene Level2_PaperTrain
# Trains home over all plays: the first arrival ever stores 2 (1 on creation,
# then the arrival); the arrival that makes it 201 sets "ACHV_10" and adds 250
# to "TotalScore", once.
frames 2
expect prefs.Total_Train_Passed == 0
seconds 2
tap /Board/SignalNorth/Signal
until time.game >= 13.6
tap /Board/SignalNorth/Signal
until LevelManagerPaperTrain.instance.Train_reached_count == 1 within 60
expect prefs.Total_Train_Passed == 2
set prefs.Total_Train_Passed 200
until LevelManagerPaperTrain.instance.Train_reached_count == 2 within 60
expect prefs.Total_Train_Passed == 201
expect prefs.ACHV_10 == 1
expect prefs.TotalScore == 250
until LevelManagerPaperTrain.instance.Train_reached_count == 3 within 60
expect prefs.Total_Train_Passed == 202
frames 2
expect prefs.TotalScore == 380
