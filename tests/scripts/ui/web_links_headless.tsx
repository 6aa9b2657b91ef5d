#! args: --scene Menu
# A headless run opens no browser: the menu's web buttons hand their pages to
# the headless opener, which keeps them for the script and starts nothing.
frames 1
click PrivacyOK
click DailyClose
expect web.opened == []
click privacy
click terms
click LikeUs
expect web.opened == ["https://trackside.example/privacy", "https://trackside.example/terms", "https://play.google.com/store/apps/details?id=com.trackside.game"]
# A promotion link that is not a web page is refused, not kept.
set ReadXML.crossPromoLink "javascript:alert(1)"
call /MenuManager:MenuManager.OnClick "ClickPromo"
expect web.opened == ["https://trackside.example/privacy", "https://trackside.example/terms", "https://play.google.com/store/apps/details?id=com.trackside.game"]
! set web.opened []
