#! args: --scene Level1
# Ahead of the overspeed zone the strip shows the limit against the speed; over
# it the banner warns, and once the zone has armed the emergency brake it says so.
frames 2
expect /GoalStrip/Strip/Limit.text == "Speed 0"
slider Throttle 1
until /GoalStrip:GoalStrip.limitDistance >= 0 within 90
until /GoalStrip:GoalStrip.limitDistance <= 600 within 60
frames 1
expect /GoalStrip/Strip/Limit.text != "Speed 0"
print /GoalStrip/Strip/Limit.text
until TrainManager.instance.speed > 150 within 60
frames 1
expect /GoalStrip:GoalStrip.overSpeed == true
expect /GoalStrip/Warning.active == true
expect /GoalStrip/Warning/Label.text == "Too Fast! Slow Down Below The Limit"
until TrainController.instance.isPanicBrakes == true within 30
frames 1
expect /GoalStrip/Warning/Label.text == "Too Fast! Emergency Brake Armed"
# The arming is news for a few seconds, then the banner goes unless still too fast.
slider Throttle 0
press BrakeBtn
until TrainManager.instance.speed < 100 within 60
seconds 6
expect /GoalStrip/Warning.active == false
release BrakeBtn
