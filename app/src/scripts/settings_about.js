'use strict';
// The about-and-updates screen: the running version with its release name
// and channel, the update check with its result, and the installation of an
// offered update. The native side reports no progress of the installer's
// download and offers no way to stop it, so the screen shows that it runs
// until the outcome comes.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const { isolate, clear, compose, perform, bytes } = Tavrin.requestView;
  const releaseName = document.getElementById('releaseName');
  const versionLine = document.getElementById('versionLine');
  const versionStatus = document.getElementById('versionStatus');
  const checkButton = document.getElementById('checkUpdates');
  const updateStatus = document.getElementById('updateStatus');
  const offer = document.getElementById('updateOffer');
  const details = document.getElementById('updateDetails');
  const installButton = document.getElementById('installUpdate');
  const progress = document.getElementById('updateProgress');
  const installStatus = document.getElementById('installStatus');

  const CHECK_STATUS = {
    'network-error': 'updateNetworkError',
    'invalid-manifest': 'updateInvalid',
    'not-configured': 'updateNotConfigured',
  };
  const INSTALL_STATUS = {
    'install-started': 'updateInstallStarted',
    'launch-failed': 'updateLaunchFailed',
    'validation-failed': 'updateValidationFailed',
    'staging-failed': 'updateStagingFailed',
  };

  // The offered update, as the check gave it; the installation sends it back.
  let offered = null;
  let installing = false;

  function channelName(channel) {
    if (channel === 'stable') return text('channelStable');
    if (channel === 'beta') return text('channelBeta');
    return isolate(channel);
  }

  async function loadVersion() {
    const { answer } = await perform('getApplicationVersion', {}, {
      status: versionStatus, pending: 'aboutLoading', failed: 'aboutVersionFailed', shown: () => null,
    });
    if (!answer) return;
    releaseName.replaceChildren(isolate(answer.releaseName ?? ''));
    versionLine.replaceChildren(
      ...compose('aboutVersion', { version: isolate(answer.currentVersion ?? '') }),
      document.createTextNode(' · '),
      ...compose('aboutChannel', { channel: channelName(String(answer.channel ?? '')) }));
  }

  // The check's answer as the status line's tone and content; an update on
  // offer is kept and described.
  function checked(answer) {
    offered = null;
    offer.hidden = true;
    if (!answer || typeof answer.status !== 'string') return ['problem', text('updateInvalid')];
    if (answer.status !== 'ok') {
      const key = CHECK_STATUS[answer.status] ?? 'updateInvalid';
      return ['problem', text(key), ' ', isolate(`(${answer.status})`)];
    }
    if (!answer.available) {
      return ['done', ...compose('updateCurrent', { version: isolate(answer.currentVersion ?? '') })];
    }
    offered = {
      version: answer.version, installerUrl: answer.installerUrl,
      sha256: answer.sha256, bytes: answer.bytes,
    };
    details.replaceChildren(...compose('updateDetails', {
      version: isolate(answer.version), channel: channelName(answer.channel), size: bytes(answer.bytes),
    }));
    offer.hidden = false;
    clear(installStatus);
    return ['done', ...compose('updateAvailable', { name: isolate(answer.releaseName) })];
  }

  checkButton.addEventListener('click', () => perform('checkForUpdates', {}, {
    status: updateStatus, busy: [checkButton], pending: 'updateChecking', failed: 'updateCheckFailed',
    shown: checked,
  }));

  installButton.addEventListener('click', async () => {
    if (!offered || installing) return;
    installing = true;
    progress.hidden = false;
    await perform('downloadAndInstallUpdate', offered, {
      status: installStatus, busy: [installButton, checkButton], pending: 'updateInstalling',
      failed: 'updateInstallFailed',
      shown: (answer) => {
        const key = INSTALL_STATUS[answer?.status] ?? 'updateValidationFailed';
        return [answer?.ok ? 'done' : 'problem', text(key), ' ', isolate(`(${answer?.status ?? ''})`)];
      },
    });
    progress.hidden = true;
    installing = false;
  });

  Tavrin.settings.register('about', { show: loadVersion });
})();
