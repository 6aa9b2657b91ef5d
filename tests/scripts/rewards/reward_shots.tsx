#! args: --scene Menu
# Pictures of the rewards for a look by eye at three screen shapes: the
# calendar waiting and claimed, the wheel at rest, mid-spin and with no spin
# left, the video screen, and the garage with its video counter, subscribe
# button and free-coins pop-up. Files land in the current folder.
frames 1
click PrivacyOK
screen 1280 720
set prefs.ClaimDone "no"
set prefs.SpinDone "no"
set prefs.RewardDay 3
set prefs.RewardCount 2
load Menu
frames 2
call /Canvas/DailyReward:DailyRewardManager.OpenPanel
seconds 0.5
screenshot rewards_calendar_waiting_1280x720.png
click ClaimBtn
frames 2
screenshot rewards_calendar_claimed_1280x720.png
click DailyClose
click SpinWheelBtn
frames 2
screenshot rewards_wheel_rest_1280x720.png
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.isTesting true
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 1
click SpinBtn
seconds 1.5
screenshot rewards_wheel_spinning_1280x720.png
until /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false within 11
click SpinBtn
frames 2
screenshot rewards_wheel_no_spin_1280x720.png
set video.service "offline"
click WatchVideo
seconds 1.2
screenshot rewards_video_screen_1280x720.png
seconds 5
expect prefs.SpinDone == "no"
set video.service "scripted"
set prefs.RateDone 1
set prefs.Train2_video_count 3
set prefs.Train3_video_count 5
set prefs.Train4_video_count 5
load TrainSelection
frames 2
click rightArrow
seconds 0.5
screenshot rewards_garage_1280x720.png
click BTN_FreeCoins
seconds 0.6
screenshot rewards_free_coins_1280x720.png
click RewardClose
seconds 0.3
load Menu
frames 2
screen 2400 1080
set prefs.ClaimDone "no"
set prefs.SpinDone "no"
set prefs.RewardDay 3
set prefs.RewardCount 2
load Menu
frames 2
call /Canvas/DailyReward:DailyRewardManager.OpenPanel
seconds 0.5
screenshot rewards_calendar_waiting_2400x1080.png
click ClaimBtn
frames 2
screenshot rewards_calendar_claimed_2400x1080.png
click DailyClose
click SpinWheelBtn
frames 2
screenshot rewards_wheel_rest_2400x1080.png
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.isTesting true
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 1
click SpinBtn
seconds 1.5
screenshot rewards_wheel_spinning_2400x1080.png
until /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false within 11
click SpinBtn
frames 2
screenshot rewards_wheel_no_spin_2400x1080.png
set video.service "offline"
click WatchVideo
seconds 1.2
screenshot rewards_video_screen_2400x1080.png
seconds 5
expect prefs.SpinDone == "no"
set video.service "scripted"
set prefs.RateDone 1
set prefs.Train2_video_count 3
set prefs.Train3_video_count 5
set prefs.Train4_video_count 5
load TrainSelection
frames 2
click rightArrow
seconds 0.5
screenshot rewards_garage_2400x1080.png
click BTN_FreeCoins
seconds 0.6
screenshot rewards_free_coins_2400x1080.png
click RewardClose
seconds 0.3
load Menu
frames 2
screen 1024 768
set prefs.ClaimDone "no"
set prefs.SpinDone "no"
set prefs.RewardDay 3
set prefs.RewardCount 2
load Menu
frames 2
call /Canvas/DailyReward:DailyRewardManager.OpenPanel
seconds 0.5
screenshot rewards_calendar_waiting_1024x768.png
click ClaimBtn
frames 2
screenshot rewards_calendar_claimed_1024x768.png
click DailyClose
click SpinWheelBtn
frames 2
screenshot rewards_wheel_rest_1024x768.png
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.isTesting true
set /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.itemNumber 1
click SpinBtn
seconds 1.5
screenshot rewards_wheel_spinning_1024x768.png
until /Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel.spinning == false within 11
click SpinBtn
frames 2
screenshot rewards_wheel_no_spin_1024x768.png
set video.service "offline"
click WatchVideo
seconds 1.2
screenshot rewards_video_screen_1024x768.png
seconds 5
expect prefs.SpinDone == "no"
set video.service "scripted"
set prefs.RateDone 1
set prefs.Train2_video_count 3
set prefs.Train3_video_count 5
set prefs.Train4_video_count 5
load TrainSelection
frames 2
click rightArrow
seconds 0.5
screenshot rewards_garage_1024x768.png
click BTN_FreeCoins
seconds 0.6
screenshot rewards_free_coins_1024x768.png
click RewardClose
seconds 0.3
load Menu
frames 2
