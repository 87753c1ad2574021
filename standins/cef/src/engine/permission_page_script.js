// Permission requests of a page in the engine. Runs in every frame's main
// world before the page's own scripts and takes the engine binding it talks
// through away from the page. Each API that asks for a permission first asks
// the runtime, which asks the application's permission handler and sets the
// engine's answer for the page's origin; only then does the call go on to
// the engine, which refuses whatever was not allowed. Whatever reaches the
// engine some other way meets the engine's own default: denied. Screen
// capture is the exception: the headless engine has no screen to offer and
// no picker, so it is answered here (see getDisplayMedia below).
(function (config) {
  'use strict';
  const post = window[config.binding];
  if (typeof post !== 'function') return;
  delete window[config.binding];
  const send = (message) => Reflect.apply(post, window, [JSON.stringify(message)]);
  const pending = new Map();
  let lastId = 0;

  // Resolves once the runtime has set the engine's answer, with the bits of
  // the request the handler allowed. A frame whose permissions policy keeps
  // it from |feature| is not asked about (it resolves with nothing): the
  // engine refuses it as it is.
  function ask(kind, bits, feature) {
    const policy = document.featurePolicy;
    if (feature && policy && !policy.allowsFeature(feature)) return Promise.resolve();
    return new Promise((resolve) => {
      const id = ++lastId;
      pending.set(id, resolve);
      send({ id, kind, bits });
    });
  }

  function answer(id, allowed) {
    const resolve = pending.get(id);
    if (!resolve) return;
    pending.delete(id);
    resolve(allowed);
  }
  Object.defineProperty(window, config.answer,
                        { value: answer, writable: false, enumerable: false, configurable: false });

  // Replaces |owner[name]| by a function that asks first; |request| gives
  // the kind and bits for the call's arguments, or null to call at once.
  function guard(owner, name, request, wait) {
    if (!owner) return;
    const descriptor = Object.getOwnPropertyDescriptor(owner, name);
    if (!descriptor || typeof descriptor.value !== 'function') return;
    const original = descriptor.value;
    const guarded = {
      [name](...args) {
        const asked = request(args);
        if (!asked) return Reflect.apply(original, this, args);
        const granted = ask(asked.kind, asked.bits, asked.feature);
        const call = () => Reflect.apply(original, this, args);
        return wait ? wait.call(this, granted, call, original, args) : granted.then(call);
      },
    }[name];
    Object.defineProperty(owner, name, { ...descriptor, value: guarded });
  }

  const prompt = (bits, feature) => () => ({ kind: 'prompt', bits, feature });

  // A still grey screen as a stream, and a silent sound track with it.
  function fakeScreen(withSound) {
    const canvas = document.createElement('canvas');
    canvas.width = screen.width;
    canvas.height = screen.height;
    const context = canvas.getContext('2d');
    context.fillStyle = '#808080';
    context.fillRect(0, 0, canvas.width, canvas.height);
    const stream = canvas.captureStream();
    if (withSound) {
      for (const track of new AudioContext().createMediaStreamDestination().stream.getTracks()) {
        stream.addTrack(track);
      }
    }
    return stream;
  }
  // Calls that answer through callbacks and return nothing.
  const later = (granted, call) => {
    granted.then(call);
  };

  // CEF's permission request types.
  const GEOLOCATION = 0x100, NOTIFICATIONS = 0x8000, CLIPBOARD = 0x10, MIDI_SYSEX = 0x2000,
    IDLE_DETECTION = 0x800, LOCAL_FONTS = 0x80, WINDOW_MANAGEMENT = 0x800000,
    STORAGE_ACCESS = 0x100000, TOP_LEVEL_STORAGE_ACCESS = 0x20;
  // CEF's media access types.
  const DEVICE_AUDIO = 1, DEVICE_VIDEO = 2, DESKTOP_AUDIO = 4, DESKTOP_VIDEO = 8;

  if (window.Geolocation) {
    const geolocation = Geolocation.prototype;
    guard(geolocation, 'getCurrentPosition', prompt(GEOLOCATION, 'geolocation'), later);
    // A watch's id is given at once; the engine's watch starts after the answer.
    const watches = new Map();
    let lastWatch = 0;
    const clearWatch = geolocation.clearWatch;
    guard(geolocation, 'watchPosition', prompt(GEOLOCATION, 'geolocation'),
          function (granted, call) {
            const id = ++lastWatch;
            watches.set(id, null);
            granted.then(() => {
              if (watches.has(id)) watches.set(id, call());
            });
            return id;
          });
    Object.defineProperty(geolocation, 'clearWatch', {
      ...Object.getOwnPropertyDescriptor(geolocation, 'clearWatch'),
      value: function clearWatchOf(id) {
        if (!watches.has(id)) return;
        const engineId = watches.get(id);
        watches.delete(id);
        if (engineId !== null) Reflect.apply(clearWatch, this, [engineId]);
      },
    });
  }
  if (window.Notification) guard(Notification, 'requestPermission', prompt(NOTIFICATIONS));
  if (window.PushManager) guard(PushManager.prototype, 'subscribe', prompt(NOTIFICATIONS));
  if (window.Clipboard) {
    guard(Clipboard.prototype, 'read', prompt(CLIPBOARD, 'clipboard-read'));
    guard(Clipboard.prototype, 'readText', prompt(CLIPBOARD, 'clipboard-read'));
  }
  if (window.MediaDevices) {
    guard(MediaDevices.prototype, 'getUserMedia', ([constraints]) => {
      const bits = (constraints && constraints.audio ? DEVICE_AUDIO : 0) |
                   (constraints && constraints.video ? DEVICE_VIDEO : 0);
      if (!bits) return null;
      const feature = bits & DEVICE_VIDEO ? 'camera' : 'microphone';
      return { kind: 'media', bits, feature };
    });
    // The engine would wait for ever for a choice of screen, allowed or not,
    // and is never asked: an allowed capture gets a fake screen the size of
    // the page's screen (with a silent sound track when sound was asked
    // for), a refused one NotAllowedError, as a desktop browser answers.
    guard(MediaDevices.prototype, 'getDisplayMedia', ([options]) => ({
      kind: 'media',
      bits: DESKTOP_VIDEO | (options && options.audio ? DESKTOP_AUDIO : 0),
      feature: 'display-capture',
    }), (granted, call, original, [options]) => granted.then((allowed) => {
      if (allowed === undefined) return call();
      const bits = DESKTOP_VIDEO | (options && options.audio ? DESKTOP_AUDIO : 0);
      if ((allowed & bits) !== bits) {
        throw new DOMException('Permission denied', 'NotAllowedError');
      }
      return fakeScreen(bits & DESKTOP_AUDIO);
    }));
  }
  if (window.Navigator) {
    guard(Navigator.prototype, 'requestMIDIAccess', ([options]) =>
      options && options.sysex ? { kind: 'prompt', bits: MIDI_SYSEX, feature: 'midi' } : null);
  }
  if (window.IdleDetector) {
    guard(IdleDetector, 'requestPermission', prompt(IDLE_DETECTION, 'idle-detection'));
  }
  guard(window, 'queryLocalFonts', prompt(LOCAL_FONTS, 'local-fonts'));
  guard(window, 'getScreenDetails', prompt(WINDOW_MANAGEMENT, 'window-management'));
  if (window.Document) {
    guard(Document.prototype, 'requestStorageAccess', prompt(STORAGE_ACCESS));
    guard(Document.prototype, 'requestStorageAccessFor', prompt(TOP_LEVEL_STORAGE_ACCESS));
  }
})
