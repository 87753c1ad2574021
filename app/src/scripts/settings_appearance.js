'use strict';
// The appearance-and-profile screen: the theme (light, dark, or the
// system's), the profile picture, which the native side reads from a file
// the user picks and which this page keeps (it also shows on the settings
// button), and making Tavrin the default browser.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const { perform, show, clear } = Tavrin.requestView;
  const byId = (id) => document.getElementById(id);
  const themeChoice = byId('themeChoice');
  const themeStatus = byId('themeStatus');
  const picture = byId('profilePicture');
  const empty = byId('profileEmpty');
  const avatar = byId('profileAvatar');
  const settingsButton = byId('settingsButton');
  const choose = byId('chooseProfileImage');
  const removePicture = byId('removeProfileImage');
  const profileStatus = byId('profileStatus');
  const makeDefault = byId('makeDefaultBrowser');
  const defaultStatus = byId('defaultBrowserStatus');
  const STORED = 'tavrin.profileImage';
  // The only pictures the native side gives: its three types, in Base64.
  const PICTURE = /^data:image\/(png|jpeg|webp);base64,[A-Za-z0-9+/]*={0,2}$/;
  const REASONS = {
    cancelled: 'profileCancelled',
    'too-large': 'profileTooLarge',
    'invalid-type': 'profileInvalidType',
    'read-failed': 'profileReadFailed',
  };

  function markTheme() {
    for (const input of themeChoice.querySelectorAll('input')) {
      input.checked = input.value === Tavrin.appearance.choice();
    }
  }

  themeChoice.addEventListener('change', (event) => {
    Tavrin.appearance.choose(event.target.value);
    perform('setWindowTheme', Tavrin.appearance.windowTheme(), {
      status: themeStatus, busy: [], failed: 'themeFailed',
      shown: (answer) => (answer?.ok
        ? ['done', text('themeApplied')] : ['problem', text('themeWindowRefused')]),
    });
  });

  function showPicture(dataUrl) {
    const usable = PICTURE.test(dataUrl || '');
    picture.hidden = !usable;
    avatar.hidden = !usable;
    empty.hidden = usable;
    removePicture.hidden = !usable;
    settingsButton.classList.toggle('has-avatar', usable);
    if (usable) {
      picture.src = dataUrl;
      avatar.src = dataUrl;
    } else {
      picture.removeAttribute('src');
      avatar.removeAttribute('src');
    }
  }

  function keep(dataUrl) {
    try {
      if (dataUrl) window.localStorage.setItem(STORED, dataUrl);
      else window.localStorage.removeItem(STORED);
    } catch {
      // Shown for this session only.
    }
  }

  choose.addEventListener('click', () => perform('chooseProfileImage', {}, {
    status: profileStatus, busy: [choose, removePicture], pending: 'profileChoosing',
    failed: 'profileFailed',
    shown: (answer) => {
      if (answer?.ok !== true) return ['problem', text(REASONS[answer?.reason] ?? 'profileUnusable')];
      if (!PICTURE.test(answer.dataUrl || '')) return ['problem', text('profileUnusable')];
      keep(answer.dataUrl);
      showPicture(answer.dataUrl);
      return ['done', text('profileChosen')];
    },
  }));

  removePicture.addEventListener('click', () => {
    keep(null);
    showPicture(null);
    show(profileStatus, 'done', text('profileRemoved'));
    choose.focus();
  });

  makeDefault.addEventListener('click', () => perform('openDefaultAppsSettings', {}, {
    status: defaultStatus, busy: [makeDefault], failed: 'defaultBrowserFailed',
    shown: (answer) => (answer?.ok
      ? ['done', text('defaultBrowserOpened')] : ['problem', text('defaultBrowserRefused')]),
  }));

  try {
    showPicture(window.localStorage.getItem(STORED));
  } catch {
    showPicture(null);
  }

  Tavrin.settings.register('appearance', {
    show: () => {
      markTheme();
      clear(themeStatus);
    },
  });
})();
