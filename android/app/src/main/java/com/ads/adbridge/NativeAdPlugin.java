package com.ads.adbridge;

import android.app.Activity;

import com.torqueville.app.GamePlayer;

/**
 * The Java face of the native ad bridge's NativeAdPlugin: made with the activity and the name of the
 * scene object that receives its messages. The ads themselves are the game's own, drawn by the
 * native side, so every method forwards there; results come back as messages to that object.
 */
public class NativeAdPlugin {
    private final long instance;

    public NativeAdPlugin(Activity activity, String gameObjectName) {
        instance = GamePlayer.nativeConstruct("com.ads.adbridge.NativeAdPlugin", new Object[] {activity, gameObjectName});
    }

    public void loadAndShowNativeAd(String adUnitId, int x, int y, int width, int height, boolean showAtTop) {
        call("loadAndShowNativeAd", adUnitId, x, y, width, height, showAtTop);
    }

    public void setAdVisibility(boolean visible) { call("setAdVisibility", visible); }

    public void hideNativeAd() { call("hideNativeAd"); }

    private void call(String method, Object... args) {
        GamePlayer.nativeCall("com.ads.adbridge.NativeAdPlugin", instance, method, args);
    }
}
