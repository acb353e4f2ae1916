package com.ads.adbridge;

import android.app.Activity;

import com.torqueville.app.GamePlayer;

/**
 * The Java face of the native ad bridge's NativeMrecAdPlugin: made with the activity and the name of the
 * scene object that receives its messages. The ads themselves are the game's own, drawn by the
 * native side, so every method forwards there; results come back as messages to that object.
 */
public class NativeMrecAdPlugin {
    private final long instance;

    public NativeMrecAdPlugin(Activity activity, String gameObjectName) {
        instance = GamePlayer.nativeConstruct("com.ads.adbridge.NativeMrecAdPlugin", new Object[] {activity, gameObjectName});
    }

    public void loadMrecAdInBackground(String adUnitId) { call("loadMrecAdInBackground", adUnitId); }

    public void showPreloadedMrecAd(int x, int y, int width, int height) { call("showPreloadedMrecAd", x, y, width, height); }

    public void setAdVisibility(boolean visible) { call("setAdVisibility", visible); }

    public void hideMrecAd() { call("hideMrecAd"); }

    private void call(String method, Object... args) {
        GamePlayer.nativeCall("com.ads.adbridge.NativeMrecAdPlugin", instance, method, args);
    }
}
