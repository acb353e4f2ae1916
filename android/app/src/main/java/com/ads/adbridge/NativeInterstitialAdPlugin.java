package com.ads.adbridge;

import android.app.Activity;

import com.torqueville.app.GamePlayer;

/**
 * The Java face of the native ad bridge's NativeInterstitialAdPlugin: made with the activity and the name of the
 * scene object that receives its messages. The ads themselves are the game's own, drawn by the
 * native side, so every method forwards there; results come back as messages to that object.
 */
public class NativeInterstitialAdPlugin {
    private final long instance;

    public NativeInterstitialAdPlugin(Activity activity, String gameObjectName) {
        instance = GamePlayer.nativeConstruct("com.ads.adbridge.NativeInterstitialAdPlugin", new Object[] {activity, gameObjectName});
    }

    public void loadInterstitialAdInBackground(String adUnitId) { call("loadInterstitialAdInBackground", adUnitId); }

    public void showPreloadedInterstitialAd() { call("showPreloadedInterstitialAd"); }

    public void hideInterstitialAd() { call("hideInterstitialAd"); }

    private void call(String method, Object... args) {
        GamePlayer.nativeCall("com.ads.adbridge.NativeInterstitialAdPlugin", instance, method, args);
    }
}
