#! args: --scene Menu
# The wheel: six segments 60 degrees apart; each spin turns forward to one or
# two full turns plus the drawn segment, rests on it and pays only then.
set clock.now "2027-01-05 09:00:00"
frames 1
click PrivacyOK
click DailyClose
click SpinWheelBtn
expect /Canvas/SpinWheel/SpinWheelPanel.active == true
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.anglePerItem == 60
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle == 0
expect /Canvas/SpinWheel/SpinWheelPanel/Card/NoSpinLeft.active == false
# Segment 0's label sits under the pointer at rest.
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Prize0.localPosition == [-230, 138, 0]
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.isTesting true
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 4
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.fixedTurns 2

# Segment 4, two turns: 960 degrees, resting at 240 after exactly 10 s, 5 bars paid then.
click SpinBtn
expect prefs.SpinDone == "yes"
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == true
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.randomTime == 2
seconds 1
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle > 0
# A tap while it turns starts nothing and shows the overlay.
click SpinBtn
expect /Canvas/SpinWheel/SpinWheelPanel/Card/NoSpinLeft.active == true
# 599 frames after the tap: still turning, nothing paid.
frames 537
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == true
expect GameManager.instance.totalBars == 0
frames 1
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle == 240
expect GameManager.instance.totalBars == 5
expect prefs.TotalBar == 5
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Prize4.localPosition == [-230, 138, 0]
# The day's spin is used: a tap starts nothing and shows the overlay.
click SpinBtn
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false
expect /Canvas/SpinWheel/SpinWheelPanel/Card/NoSpinLeft.active == true

# From 240, segment 1 with one turn: forward 180 degrees in 5 s, to 60; 5000 coins then.
set prefs.SpinDone "no"
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 1
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.fixedTurns 1
click SpinBtn
expect /Canvas/SpinWheel/SpinWheelPanel/Card/NoSpinLeft.active == false
# Forward from 240 (every curve has gone less than a quarter of the way at 0.05).
frames 15
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle > 240
frames 284
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == true
expect GameManager.instance.totalCoins == 1000
frames 1
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle == 60
expect GameManager.instance.totalCoins == 6000
expect prefs.TotalCoins == 6000

# Segment 0, the free spin: the same day's spin works again.
set prefs.SpinDone "no"
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 0
click SpinBtn
until /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false within 6
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle == 0
expect prefs.SpinDone == "no"
# Segment 5 pays nothing.
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 5
click SpinBtn
until /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false within 6
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle == 300
expect GameManager.instance.totalCoins == 6000
expect GameManager.instance.totalBars == 5
expect prefs.SpinDone == "yes"

# isTesting with segment 3: 1000 coins on every allowed spin, day after day.
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 3
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.fixedTurns 0
set clock.advance 86400
load Menu
frames 1
expect prefs.SpinDone == "no"
click SpinWheelBtn
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.isTesting true
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 3
click SpinBtn
until /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false within 11
expect GameManager.instance.totalCoins == 7000
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle == 180
click SpinBtn
seconds 11
expect GameManager.instance.totalCoins == 7000
set clock.advance 86400
load Menu
frames 1
click SpinWheelBtn
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.isTesting true
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 3
click SpinBtn
until /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false within 11
expect GameManager.instance.totalCoins == 8000
