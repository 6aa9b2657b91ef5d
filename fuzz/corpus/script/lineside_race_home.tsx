#! args: --scene SelfTestingPhoton
# The race's home screen: says a race needs an online opponent and leads back to the menu.
frames 2
expect scene == "SelfTestingPhoton"
expect /Canvas/Body.text == "A head-to-head race needs an online opponent."
expect /Canvas/BTN_HOME.visible == true
click BTN_HOME
frames 3
until scene == "Menu" within 10
