#! args: --scene Menu
# The space bar is the spin button, with the same once-a-day rule; a panel
# closed mid-turn pays the prize at once; the watch-video button gives the
# day's spin back only for a video watched to the end.
set clock.now "2027-01-05 09:00:00"
frames 1
click PrivacyOK
click DailyClose
# The wheel panel is closed: the space bar spins nothing.
key space down
key space up
expect prefs.SpinDone == "no"
click SpinWheelBtn
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.isTesting true
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 1
key space down
key space up
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == true
expect prefs.SpinDone == "yes"
until /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false within 11
expect GameManager.instance.totalCoins == 6000
# Used: the space bar starts nothing, however often, and shows the overlay.
key space down
key space up
key space down
key space up
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false
expect /Canvas/SpinWheel/SpinWheelPanel/Card/NoSpinLeft.active == true
seconds 11
expect GameManager.instance.totalCoins == 6000

# No video to be had, or one that fails: nothing given, a clear message.
set video.next "unavailable"
set video.next "failed"
click WatchVideo
expect video.shown == 1
expect prefs.SpinDone == "yes"
expect /Canvas/SpinWheel/SpinWheelPanel/Card/VideosNotAvailable.active == true
seconds 3
expect /Canvas/SpinWheel/SpinWheelPanel/Card/VideosNotAvailable.active == false
click WatchVideo
expect prefs.SpinDone == "yes"
expect /Canvas/SpinWheel/SpinWheelPanel/Card/VideosNotAvailable.active == true
# A completed video: the spin is back.
click WatchVideo
expect video.shown == 3
expect prefs.SpinDone == "no"
expect /Canvas/SpinWheel/SpinWheelPanel/Card/NoSpinLeft.active == false

# Closed mid-turn: the spin was spent, so the prize is paid at once.
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 2
click SpinBtn
seconds 1
expect GameManager.instance.totalBars == 0
click WheelClose
expect /Canvas/SpinWheel/SpinWheelPanel.active == false
expect GameManager.instance.totalBars == 2
expect prefs.TotalBar == 2
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false
expect /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.angle == 120
click SpinWheelBtn
seconds 11
expect GameManager.instance.totalBars == 2
