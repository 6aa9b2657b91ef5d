#! args: --scene Menu
# `testing` makes every start a new day, even with the clock standing still.
# A stored "PlayDate" that is not in the game's own form (a hand-edited store,
# another build) starts the day's 24 hours again from now, keeping the day and
# its claim: nothing is paid twice and nothing is lost.
set clock.now "2027-05-01 12:00:00"
set /Canvas/DailyReward:DailyRewardManager.testing true
frames 1
expect prefs.RewardDay == 2
expect prefs.ClaimDone == "no"
click PrivacyOK
click ClaimBtn
expect prefs.ClaimDone == "yes"
load Menu
set /Canvas/DailyReward:DailyRewardManager.testing true
frames 1
expect prefs.RewardDay == 3
expect prefs.ClaimDone == "no"
load Menu
frames 1
expect prefs.RewardDay == 3

# Claimed day, unreadable date: still claimed, the day counted from now.
set prefs.ClaimDone "yes"
set prefs.PlayDate "5/1/2027 12:00:00 PM"
load Menu
frames 1
expect prefs.RewardDay == 3
expect prefs.ClaimDone == "yes"
expect prefs.PlayDate == "2027-05-01 12:00:00"
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == false
set clock.advance 86399
load Menu
frames 1
expect prefs.RewardDay == 3
set clock.advance 1
load Menu
frames 1
expect prefs.RewardDay == 4
expect prefs.ClaimDone == "no"

# Waiting day, garbage date: it keeps waiting and pays once.
set prefs.PlayDate "2027-02-30 25:61:00"
load Menu
frames 1
expect prefs.RewardDay == 4
expect prefs.ClaimDone == "no"
expect prefs.PlayDate == "2027-05-02 12:00:00"
click DailyRewardBtn
click ClaimBtn
expect GameManager.instance.totalCoins == 6000
call /Canvas/DailyReward:DailyRewardManager.ClaimReward
expect GameManager.instance.totalCoins == 6000
expect prefs.RewardCount == 2
