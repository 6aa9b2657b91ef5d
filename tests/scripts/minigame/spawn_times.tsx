#! args: --scene @here/spawn_board.json
# Five trains from two spawn points four and six seconds apart: both send at
# 1 s, then at 5, 7 and 9 s; at 13 s both find the limit passed, send nothing
# and stop repeating.
frames 2
expect LevelManagerPaperTrain.instance.total_train == 5
until time.game >= 0.98
expect LevelManagerPaperTrain.instance.train_count == 0
until time.game >= 1.02
expect LevelManagerPaperTrain.instance.train_count == 2
until time.game >= 4.98
expect LevelManagerPaperTrain.instance.train_count == 2
until time.game >= 5.02
expect LevelManagerPaperTrain.instance.train_count == 3
until time.game >= 7.02
expect LevelManagerPaperTrain.instance.train_count == 4
until time.game >= 9.02
expect LevelManagerPaperTrain.instance.train_count == 5
until time.game >= 12.98
expect LevelManagerPaperTrain.instance.train_count == 5
until time.game >= 13.02
expect LevelManagerPaperTrain.instance.train_count == 7
until time.game >= 40
expect LevelManagerPaperTrain.instance.train_count == 7
expect LevelManagerPaperTrain.instance.Train_reached_count == 5
