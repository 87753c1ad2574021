'use strict';
// The local model screen: the model's state (with the download's progress,
// which the "local-ai-status" events carry), how well this computer can run
// it, and installing, cancelling the download, stopping the model server and
// removing the model. The assistant hears of every state seen here.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const {
    element, isolate, show, clear, compose, perform, bytes, confirmed,
  } = Tavrin.requestView;
  const byId = (id) => document.getElementById(id);
  const name = byId('modelName');
  const state = byId('modelState');
  const bar = byId('modelProgress');
  const progressText = byId('modelProgressText');
  const errorLine = byId('modelError');
  const runtimeLine = byId('modelRuntime');
  const pathLine = byId('modelPath');
  const install = byId('installModel');
  const cancel = byId('cancelModel');
  const suspend = byId('suspendModel');
  const remove = byId('removeModel');
  const status = byId('modelStatus');
  const hardwareStatus = byId('hardwareStatus');
  const verdict = byId('hardwareVerdict');
  const facts = byId('hardwareFacts');
  const buttons = [install, cancel, suspend, remove];

  const STATES = {
    'not-installed': 'localAiStateNotInstalled',
    downloading: 'localAiStateDownloading',
    verifying: 'localAiStateVerifying',
    ready: 'localAiStateReady',
    cancelled: 'localAiStateCancelled',
    error: 'localAiStateError',
  };
  const GRADES = {
    excellent: 'gradeExcellent', good: 'gradeGood', limited: 'gradeLimited',
    incompatible: 'gradeIncompatible',
  };
  const PERFORMANCE = {
    fast: 'performanceFast', balanced: 'performanceBalanced', steady: 'performanceSteady',
    slow: 'performanceSlow', unsupported: 'performanceUnsupported',
  };
  // Own words for a code, or the code itself when this page does not know it.
  const named = (table, code) => (Object.hasOwn(table, code) ? text(table[code]) : isolate(code));

  let snapshot = null;
  // A download asked for here whose end the status line waits for.
  let awaitingEnd = false;

  function line(target, ...parts) {
    target.replaceChildren(...parts);
    target.hidden = parts.length === 0;
  }

  function draw(next) {
    if (!next || typeof next.state !== 'string') return;
    snapshot = next;
    Tavrin.assistant.follow(next);
    const moving = next.state === 'downloading' || next.state === 'verifying';
    name.replaceChildren(isolate(next.modelName ?? ''));
    state.replaceChildren(named(STATES, next.state));
    state.dataset.state = next.state;

    const total = Number(next.totalBytes) || 0;
    const received = Math.max(0, Number(next.receivedBytes) || 0);
    bar.hidden = !moving;
    bar.setAttribute('aria-valuemin', '0');
    bar.setAttribute('aria-valuemax', String(total));
    bar.setAttribute('aria-valuenow', String(received));
    bar.firstElementChild.style.width = total > 0 ? `${Math.min(100, (100 * received) / total)}%` : '0';
    if (moving) {
      line(progressText, text('localAiProgress', {
        received: bytes(received), total: bytes(total), speed: bytes(next.bytesPerSecond),
      }));
    } else {
      line(progressText);
    }
    if (next.state === 'error' && next.error) {
      line(errorLine, text('localAiDownloadFailed'), isolate(next.error));
    } else {
      line(errorLine);
    }
    if (!next.runtimeAvailable) line(runtimeLine, text('localAiRuntimeMissing'));
    else if (next.running) line(runtimeLine, text(next.busy ? 'localAiBusy' : 'localAiRunning'));
    else line(runtimeLine);
    if (next.installed && next.modelPath) line(pathLine, isolate(next.modelPath));
    else line(pathLine);

    install.hidden = next.installed || moving;
    cancel.hidden = next.state !== 'downloading';
    suspend.hidden = !next.running;
    remove.hidden = moving || !(next.installed || received > 0);
    if (awaitingEnd && !moving) {
      awaitingEnd = false;
      clear(status);
    }
  }

  Tavrin.bridge.on('local-ai-status', (detail) => draw(detail.status));

  async function refresh() {
    const { answer } = await perform('getLocalAiStatus', {}, {
      status, pending: 'localAiLoading', failed: 'localAiStatusFailed', shown: () => null,
    });
    draw(answer);
  }

  function drawHardware(profile) {
    if (!profile || typeof profile.grade !== 'string') return null;
    verdict.replaceChildren(...compose('hardwareVerdict', {
      grade: named(GRADES, profile.grade), performance: named(PERFORMANCE, profile.performance),
    }));
    verdict.dataset.grade = profile.grade;
    verdict.hidden = false;
    const known = (value, shown) => (value ? shown : text('hardwareUnknown'));
    const rows = [
      ['hardwareCpu', known(profile.cpuName, isolate(profile.cpuName))],
      ['hardwareThreads', String(profile.logicalProcessors ?? 0)],
      ['hardwareMemory', known(profile.memoryBytes, bytes(profile.memoryBytes))],
      ['hardwareGpu', known(profile.gpuName, isolate(profile.gpuName))],
      ['hardwareGpuMemory', bytes(profile.dedicatedGpuBytes ?? 0)],
      ['hardwareDisk', known(profile.freeDiskBytes, bytes(profile.freeDiskBytes))],
      ['hardwareVulkan', text(profile.vulkanAvailable ? 'hardwareYes' : 'hardwareNo')],
    ];
    facts.replaceChildren(...rows.flatMap(([key, value]) => {
      const term = element('dt', '', text(key));
      const detail = element('dd');
      detail.append(value);
      return [term, detail];
    }));
    facts.hidden = false;
    return null;
  }

  const inspect = () => perform('inspectLocalAiHardware', {}, {
    status: hardwareStatus, pending: 'hardwareChecking', failed: 'hardwareFailed', shown: drawHardware,
  });

  const common = { status, busy: buttons, failed: 'localAiFailed' };

  install.addEventListener('click', () => perform('installLocalAi', {}, {
    ...common,
    shown: (answer) => {
      draw(answer);
      if (answer?.started) {
        awaitingEnd = snapshot.state === 'downloading' || snapshot.state === 'verifying';
        return ['done', text('localAiStarted')];
      }
      if (answer?.status === 'hardware-insufficient') return ['problem', text('localAiHardwareInsufficient')];
      if (answer?.status === 'runtime-or-model-missing') {
        return ['problem', text('localAiRuntimeOrModelMissing')];
      }
      return ['problem', text('localAiNotStarted')];
    },
  }));

  cancel.addEventListener('click', () => perform('cancelLocalAiInstall', {}, {
    ...common,
    shown: (answer) => {
      draw(answer);
      awaitingEnd = snapshot.state === 'downloading' || snapshot.state === 'verifying';
      return awaitingEnd ? ['pending', text('localAiCancelAsked')] : null;
    },
  }));

  suspend.addEventListener('click', async () => {
    const { answer } = await perform('suspendLocalAi', {}, {
      ...common, shown: (reply) => (reply?.ok ? null : ['problem', text('localAiUnavailable')]),
    });
    if (!answer?.ok) return;
    await refresh();
    show(status, 'done', text(snapshot?.running ? 'localAiSuspendBusy' : 'localAiSuspended'));
  });

  confirmed(remove, 'localAiRemoveConfirm', 'localAiRemoveYes', () => perform('removeLocalAi', {}, {
    ...common,
    shown: (answer) => {
      draw(answer);
      if (answer?.ok) return ['done', text('localAiRemoved')];
      return ['problem', text(answer?.status === 'busy' ? 'localAiRemoveBusy' : 'localAiRemoveFailed')];
    },
  }));

  Tavrin.settings.register('local-ai', {
    // While a download runs, its events keep the state current.
    show: async () => {
      if (!awaitingEnd) await refresh();
      await inspect();
    },
  });
})();
