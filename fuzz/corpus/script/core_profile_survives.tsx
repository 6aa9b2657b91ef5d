# The profile lives through scene loads; a second copy met later removes itself.
frames 2
set GameManager.instance.totalCoins 1234
load Loading
frames 2
expect GameManager.instance.totalCoins == 1234
expect /GameManager.active == true
load Menu
frames 2
expect GameManager.instance.totalCoins == 1234
