#! args: --scene Level3
# The goal strip counts the metres to the end station down to 0 as the train
# runs into its platform, and the clock turns red in its last 15 seconds.
frames 2
expect /GoalStrip:GoalStrip.stopDistance > 500
expect /GoalStrip/Strip/Stop.text != "Station -"
slider Throttle 1
until /GoalStrip:GoalStrip.stopDistance < 300 within 60
expect /GoalStrip:GoalStrip.stopDistance > 0
until /GoalStrip:GoalStrip.stopDistance == 0 within 60
expect /GoalStrip/Strip/Stop.text == "Station 0 m"
slider Throttle 0
press BrakeBtn
until TrainManager.instance.speed == 0 within 30
release BrakeBtn
# The clock: white with time to spare, red once 15 s or less are left.
load Level3
frames 2
expect /GameController:TrainController.Time_text.color == [1, 1, 1, 1]
set LevelManager.instance.LevelTime 16
seconds 2
expect /GameController:TrainController.Time_text.color != [1, 1, 1, 1]
