#! args: --scene Level2
# Coin changes show where they happen, signed and coloured: a missed horn's
# "-100 ..." in red under the clock; the message reads exactly as the rule writes it.
frames 2
expect GameManager.instance.totalCoins == 1000
slider Throttle 1
until GameManager.instance.totalCoins < 1000 within 120
frames 1
expect /LinesideUI/RuleText.text == "-100 Points Cut for Not Blowning Horn"
expect /LinesideUI/RuleBg.active == true
expect /LinesideUI/RuleText:Text.color == [1, 0.36, 0.32, 1]
screenshot level2_missed_horn.png
# Beside the counter the change itself, with a true minus, in red.
expect /GameController/HUD/CoinDelta.text == "−100"
expect /GameController/HUD/CoinDelta:Text.color == [1, 0.36, 0.32, 1]
seconds 2.5
expect /GameController/HUD/CoinDelta.text == " "
