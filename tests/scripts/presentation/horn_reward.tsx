#! args: --scene Level2
# The horn's reward shows where it happens, signed and green: blowing the horn
# in an armed horn zone puts "100 Coins Added" in green under the clock and a
# green "+100" beside the counter; the check zone after it takes nothing.
frames 2
expect GameManager.instance.totalCoins == 1000
slider Throttle 1
until SetHorn.instance.PressHorn == true within 120
press HornBtn
frames 1
release HornBtn
expect GameManager.instance.totalCoins == 1100
expect /LinesideUI/RuleText.text == "100 Coins Added"
expect /LinesideUI/RuleBg.active == true
expect /LinesideUI/RuleText:Text.color == [0.45, 0.95, 0.45, 1]
expect /GameController/HUD/CoinDelta.text == "+100"
expect /GameController/HUD/CoinDelta:Text.color == [0.45, 0.95, 0.45, 1]
screenshot level2_horn_reward.png
# Both labels clear by themselves.
seconds 2.5
expect /GameController/HUD/CoinDelta.text == " "
# The check zone finds the horn blown: no penalty.
until CheckHorn.instance.CheckHornPressed == false within 60
expect GameManager.instance.totalCoins == 1100
