#! args: --scene @here/signal_board.json
# A blue train (engine and three cars) runs up to a red signal: the whole
# train stands from the engine's first physics step in the signal's volume,
# the brake-horn plays once, and the engine loop comes back 6 s later. A tap
# lets all four run on at the next step. Further on, a signal set to stop
# while the middle of the train is under it does not cut the train.
frames 2
until time.game >= 1.1
expect /PaperTrainLarge/TrainEngine:AudioSource.lastPlayed == "mg_engine"
until /PaperTrainLarge/TrainEngine:AddForce.TrainStart == false within 20
# Spawned with its middle at x -20, the engine's nose (1.15 ahead) is within
# one step (0.043) inside the volume's near edge at x -2.3.
expect /PaperTrainLarge/TrainEngine:RailRider.travelled >= 16.55
expect /PaperTrainLarge/TrainEngine:RailRider.travelled <= 16.6
expect /PaperTrainLarge/TrainEngine1:AddForce.TrainStart == false
expect /PaperTrainLarge/TrainEngine2:AddForce.TrainStart == false
expect /PaperTrainLarge/TrainEngine3:AddForce.TrainStart == false
expect /PaperTrainLarge/TrainEngine:AudioSource.lastPlayed == "mg_brakehorn"
expect /PaperTrainLarge/TrainEngine:AudioSource.playCount == 2
expect /PaperTrainLarge/TrainEngine3:RailRider.travelled <= 16.6
seconds 3
expect /PaperTrainLarge/TrainEngine:RailRider.travelled <= 16.6
expect /PaperTrainLarge/TrainEngine3:RailRider.travelled <= 16.6
expect /PaperTrainLarge/TrainEngine:AudioSource.playCount == 2
seconds 3.2
expect /PaperTrainLarge/TrainEngine:AudioSource.lastPlayed == "mg_engine"
expect /PaperTrainLarge/TrainEngine:AudioSource.playCount == 3
tap /Board/Stop/Signal
expect /Board/Stop/Signal:SignalManagerPaperTrain.SignalOff == false
frames 2
expect /PaperTrainLarge/TrainEngine:AddForce.TrainStart == true
expect /PaperTrainLarge/TrainEngine3:AddForce.TrainStart == true
seconds 1
expect /PaperTrainLarge/TrainEngine:RailRider.travelled > 18.5
expect /PaperTrainLarge/TrainEngine3:RailRider.travelled > 18.5

# The green signal further on at x 10: red once the engine is past it and
# its second car is under it.
until /PaperTrainLarge/TrainEngine:RailRider.travelled >= 35.2 within 20
tap /Board/Go/Signal
expect /Board/Go/Signal:SignalManagerPaperTrain.SignalOff == true
seconds 1
expect /PaperTrainLarge/TrainEngine:RailRider.travelled >= 37.3
expect /PaperTrainLarge/TrainEngine2:RailRider.travelled >= 37.3
expect /PaperTrainLarge/TrainEngine3:AddForce.TrainStart == true
expect /PaperTrainLarge/TrainEngine:AudioSource.playCount == 3
until LevelManagerPaperTrain.instance.Train_reached_count == 1 within 30
