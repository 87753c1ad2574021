// The settings surface of the shipped interface page, with the stand-in
// bridge of interface_page.mjs: for each screen the requests it sends, the
// answers and failures it shows (failures in the native side's own words),
// and texts from outside the program (sites, user names, file names, release
// names) shown as isolated text, never as markup.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import {
  STATUS, expectSent, finish, navigation, open, openWithTab, raise, requestCount, requests,
  sentOf,
} from './interface_page.mjs';

// Markup and a right-to-left override in one value.
export const HOSTILE = '\u202Eexe.<img src=x onerror="window.__owned=1"><b>kalın</b>';
const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk' +
  '+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

export const setAnswers = (page, answers) =>
  page.evaluate((given) => Object.assign(window.__answers, given), answers);

export async function openScreen(page, screen) {
  if (!(await page.isVisible('#settings'))) await page.click('#settingsButton');
  await page.click(`#settingsNav [data-screen="${screen}"]`);
  await page.waitForSelector(`.settings-screen[data-screen="${screen}"]`, { state: 'visible' });
}

// The status line's tone and text, once it no longer waits.
export async function statusOf(page, selector) {
  await page.waitForFunction((at) => {
    const line = document.querySelector(at);
    return line && !line.hidden && line.dataset.tone && line.dataset.tone !== 'pending';
  }, selector);
  return page.$eval(selector, (line) => [line.dataset.tone, line.textContent]);
}

export const textsOf = (page, selector) =>
  page.$$eval(selector, (nodes) => nodes.map((node) => node.textContent));

// No markup from outside took effect anywhere in the settings, and every
// outside value in |selector| is a text of its own whose direction is
// isolated from its neighbours.
export async function assertOutsideIsText(page, selector, expected) {
  assert.equal(await page.locator('#settings img[src="x"], #settings .outside b').count(), 0);
  assert.equal(await page.evaluate(() => window.__owned), undefined);
  const values = await page.$$eval(`${selector} bdi.outside`, (nodes) => nodes.map((node) => ({
    text: node.textContent, isolated: getComputedStyle(node).unicodeBidi, children: node.children.length,
  })));
  for (const value of expected) {
    const found = values.find((candidate) => candidate.text === value);
    assert.ok(found, `${JSON.stringify(value)} among ${JSON.stringify(values)}`);
    assert.equal(found.isolated, 'isolate');
    assert.equal(found.children, 0);
  }
}

function snapshot(fields) {
  return JSON.stringify({
    state: 'not-installed', modelName: 'Qwen3 4B Q4_K_M', modelPath: '', error: '',
    receivedBytes: 0, totalBytes: 2497280256, bytesPerSecond: 0, installed: false,
    runtimeAvailable: true, running: false, busy: false, ...fields,
  });
}

export function settingsScreensChecks(shared) {
  describe('settings', () => {
    test('open from their button and Ctrl+, in place of the page, and close', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      let from = await requestCount(page);
      await page.click('#settingsButton');
      assert.equal(await page.isVisible('#settings'), true);
      assert.equal(await page.getAttribute('#settingsButton', 'aria-expanded'), 'true');
      // The page's view goes while the settings show.
      await expectSent(page, from, [
        { action: 'setLayout', ...(await sentOf(page, 'setLayout')).at(-1), visible: false },
        { action: 'listDownloads' },
      ]);
      assert.equal(await page.evaluate(() => document.activeElement.dataset.screen), 'downloads');
      await page.keyboard.press('ArrowDown');
      assert.equal(await page.isVisible('.settings-screen[data-screen="passwords"]'), true);
      assert.equal(await page.isVisible('.settings-screen[data-screen="downloads"]'), false);

      from = await requestCount(page);
      await page.keyboard.press('Escape');
      assert.equal(await page.isVisible('#settings'), false);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'settingsButton');
      assert.equal((await sentOf(page, 'setLayout', from)).at(-1).visible, true);

      // The keyboard opens them at the screen last shown; going to a page
      // closes them: an address entered, a new tab.
      await page.keyboard.press('Control+,');
      assert.equal(await page.isVisible('.settings-screen[data-screen="passwords"]'), true);
      await page.fill('#address', 'second.example');
      await page.press('#address', 'Enter');
      assert.equal(await page.isVisible('#settings'), false);
      await page.keyboard.press('Control+,');
      assert.equal(await page.isVisible('#settings'), true);
      await raise(page, { type: 'navigation-command', command: 'new-tab' });
      assert.equal(await page.isVisible('#settings'), false);
      await finish(page);
    });

    test('passwords: listed, revealed, copied, deleted, added; the vault\'s failures shown',
         async () => {
      const first = { id: 'a'.repeat(32), origin: 'https://mail.example', username: 'deniz@example.com' };
      const hostile = { id: 'b'.repeat(32), origin: `https://x.example/${HOSTILE}`, username: HOSTILE };
      const page = await open(shared.browser, {
        answers: {
          listPasswords: JSON.stringify([first, hostile]),
          getPassword: '{"password":"gizli-parola-1"}',
          copyPassword: [404, 'Password record could not be copied.'],
          savePassword: [400, 'Invalid password record.'],
        },
      });
      await openScreen(page, 'passwords');
      assert.deepEqual(await textsOf(page, '.password-site'), [first.origin, hostile.origin]);
      assert.deepEqual(await textsOf(page, '.password-user'), [first.username, hostile.username]);
      await assertOutsideIsText(page, '#passwordList', [hostile.origin, hostile.username]);

      const row = (id) => `.password-row[data-id="${id}"]`;
      let from = await requestCount(page);
      await page.click(`${row(first.id)} >> text=Göster`);
      await expectSent(page, from, [{ action: 'getPassword', id: first.id }]);
      assert.equal(await page.textContent(`${row(first.id)} .password-value`), 'gizli-parola-1');
      await page.click(`${row(first.id)} >> text=Gizle`);
      assert.equal(await page.textContent(`${row(first.id)} .password-value`), '••••••••');

      from = await requestCount(page);
      await page.click(`${row(first.id)} >> text=Kopyala`);
      await expectSent(page, from, [{ action: 'copyPassword', id: first.id }]);
      assert.deepEqual(await statusOf(page, `${row(first.id)} .request-status`),
                       ['problem', 'Parola kopyalanamadı: Parola kaydı kopyalanamadı.']);

      // Deleting asks first; only the confirmation sends.
      from = await requestCount(page);
      await page.click(`${row(hostile.id)} >> text=Sil`);
      await page.click(`${row(hostile.id)} >> text=Vazgeç`);
      await page.click(`${row(hostile.id)} >> text=Sil`);
      assert.equal(await page.textContent(`${row(hostile.id)} .confirm-question`),
                   'Bu parola silinsin mi?');
      assert.deepEqual(await requests(page).then((all) => all.slice(from)), []);
      await setAnswers(page, { listPasswords: JSON.stringify([first]) });
      await page.click(`${row(hostile.id)} >> text=Evet, sil`);
      await expectSent(page, from, [
        { action: 'deletePassword', id: hostile.id }, { action: 'listPasswords' },
      ]);
      assert.deepEqual(await statusOf(page, '#passwordsStatus'), ['done', 'Parola silindi.']);
      assert.deepEqual(await textsOf(page, '.password-user'), [first.username]);

      // A password added by hand: the vault's refusal, then its acceptance.
      await page.fill('#passwordSite', 'ornek.com');
      await page.fill('#passwordUser', 'ali');
      await page.fill('#passwordValue', 'p4ss');
      from = await requestCount(page);
      await page.click('#passwordSave');
      await expectSent(page, from, [
        { action: 'savePassword', origin: 'https://ornek.com/', username: 'ali', password: 'p4ss' },
      ]);
      assert.deepEqual(await statusOf(page, '#passwordFormStatus'),
                       ['problem', 'Parola kaydedilemedi: Parola kaydı geçersiz.']);
      assert.equal(await page.inputValue('#passwordValue'), 'p4ss');
      await setAnswers(page, { savePassword: STATUS });
      from = await requestCount(page);
      await page.click('#passwordSave');
      await expectSent(page, from, [
        { action: 'savePassword', origin: 'https://ornek.com/', username: 'ali', password: 'p4ss' },
        { action: 'listPasswords' },
      ]);
      assert.deepEqual(await statusOf(page, '#passwordFormStatus'), ['done', 'Parola kaydedildi.']);
      assert.equal(await page.inputValue('#passwordValue'), '');

      // A revealed password does not outlive the screen.
      await page.click(`${row(first.id)} >> text=Göster`);
      await page.waitForFunction(() => document.body.textContent.includes('gizli-parola-1'));
      await page.click('#closeSettings');
      assert.equal(await page.evaluate(() => document.body.textContent.includes('gizli-parola-1')),
                   false);
      await finish(page);
    });

    test('site permissions: listed by site and kind, one site or all forgotten', async () => {
      const hostileOrigin = `https://${HOSTILE}.example`;
      // The prompt's decisions name the site with a last slash, the device
      // chooser's without: one site all the same.
      const maps = [
        { origin: 'https://maps.example/', permission: 'geolocation', decision: 'allow' },
        { origin: 'https://maps.example', permission: 'camera-microphone', decision: 'allow' },
        { origin: 'https://maps.example/', permission: 'notifications', decision: 'deny' },
      ];
      const odd = { origin: hostileOrigin, permission: HOSTILE, decision: 'deny' };
      const page = await open(shared.browser, {
        answers: { listPermissions: JSON.stringify([...maps, odd]) },
      });
      await openScreen(page, 'permissions');
      const cards = () => page.$$eval('.permission-site', (sites) => sites.map((site) => [
        site.querySelector('.permission-origin').textContent,
        [...site.querySelectorAll('.permission-kinds li')].map((line) => [
          line.querySelector('.permission-kind').textContent,
          line.querySelector('.decision').textContent]),
      ]));
      assert.deepEqual(await cards(), [
        ['https://maps.example', [['Konum', 'İzin verildi'], ['Kamera ve mikrofon', 'İzin verildi'],
                                  ['Bildirimler', 'Engellendi']]],
        [hostileOrigin, [[HOSTILE, 'Engellendi']]],
      ]);
      await assertOutsideIsText(page, '#permissionSites', [hostileOrigin, HOSTILE]);

      // A site is forgotten under each origin it is listed by, exactly.
      const forget = '.permission-site[data-origin="https://maps.example"] >> text=Bu siteyi unut';
      await setAnswers(page, { listPermissions: JSON.stringify([odd]) });
      let from = await requestCount(page);
      await page.click(forget);
      await expectSent(page, from, [
        { action: 'clearPermissionsForOrigin', origin: 'https://maps.example/' },
        { action: 'clearPermissionsForOrigin', origin: 'https://maps.example' },
        { action: 'listPermissions' },
      ]);
      assert.deepEqual(await statusOf(page, '#permissionsStatus'), ['done', 'Sitenin izinleri unutuldu.']);
      assert.deepEqual((await cards()).map(([origin]) => origin), [hostileOrigin]);

      await setAnswers(page, { clearPermissionsForOrigin: '{"ok":false,"runtime":"cef"}' });
      await page.click('.permission-site >> text=Bu siteyi unut');
      assert.deepEqual(await statusOf(page, '#permissionsStatus'), [
        'problem', 'Bu sitenin izinleri unutulamadı: adresi bir web adresi değil.']);

      await setAnswers(page, { listPermissions: '[]' });
      from = await requestCount(page);
      await page.click('#forgetAllPermissions');
      await page.click('text=Evet, tümünü unut');
      await expectSent(page, from, [{ action: 'clearPermissions' }, { action: 'listPermissions' }]);
      assert.deepEqual(await statusOf(page, '#permissionsStatus'), ['done', 'Tüm izinler unutuldu.']);
      assert.equal(await page.isVisible('#forgetAllPermissions'), false);
      assert.equal(await page.locator('.permission-site').count(), 0);
      await finish(page);
    });

    test('clearing data sends the sites of this session and shows what was cleared', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/a', {
        held: ['clearBrowsingData'],
      });
      await raise(page, navigation('tab-1', { url: 'https://second.example:8443/b?c=d' }));
      await raise(page, navigation('tab-1', { url: 'file:///C:/belge.html' }));
      await openScreen(page, 'clear-data');
      const origins = ['https://first.example', 'https://second.example:8443'];
      assert.deepEqual(await textsOf(page, '#clearSites li'), origins);

      const cases = [
        ['{"ok":true,"cookiesDeleted":7,"originsCleared":2}',
         ['done', 'Temizlendi: 7 çerez silindi, 2 sitenin depolaması temizlendi.']],
        ['{"ok":false,"runtime":"cef"}',
         ['problem', 'Veriler temizlenemedi: tarayıcı bu isteği şu an karşılayamıyor.']],
        [[404, 'Unknown Tavrin native action.'],
         ['problem', 'Veriler temizlenemedi: Bilinmeyen Tavrin yerel işlemi.']],
      ];
      for (const [answer, shown] of cases) {
        const from = await requestCount(page);
        await page.click('#clearData');
        await expectSent(page, from, [{ action: 'clearBrowsingData', origins }]);
        // While the clearing runs it says so, and it is not asked twice.
        assert.deepEqual(await page.$eval('#clearDataStatus', (line) => [line.dataset.tone,
          line.textContent]), ['pending', 'Temizleniyor…']);
        assert.equal(await page.isDisabled('#clearData'), true);
        await page.evaluate((given) => window.__answer('clearBrowsingData', given), answer);
        assert.deepEqual(await statusOf(page, '#clearDataStatus'), shown);
        assert.equal(await page.isDisabled('#clearData'), false);
      }
      await finish(page);
    });

    test('about: the version, the update check\'s results, an update installed', async () => {
      const page = await open(shared.browser, {
        held: ['downloadAndInstallUpdate'],
        answers: {
          getApplicationVersion: JSON.stringify({
            currentVersion: '0.8.1', releaseName: HOSTILE, channel: 'beta',
          }),
        },
      });
      await page.waitForFunction(() => window.__requests.some((r) => r.action === 'getLocalAiStatus'));
      await openScreen(page, 'about');
      assert.equal(await page.textContent('#releaseName'), HOSTILE);
      assert.equal(await page.textContent('#versionLine'), 'Sürüm 0.8.1 · Kanal: beta');

      const offer = {
        version: '0.9.0', installerUrl: 'https://updates.tavrin.app/file/x.exe',
        sha256: 'A'.repeat(64), bytes: 84213760,
      };
      const checked = (fields) => JSON.stringify({ currentVersion: '0.8.1', available: false, ...fields });
      const cases = [
        [checked({ status: 'not-configured' }),
         ['problem', 'Bu kurulumda bir güncelleme adresi yok. (not-configured)']],
        [checked({ status: 'network-error' }),
         ['problem', 'Güncelleme sunucusuna ulaşılamadı. (network-error)']],
        [checked({ status: 'invalid-manifest' }),
         ['problem', 'Güncelleme sunucusunun yanıtı geçersiz. (invalid-manifest)']],
        [checked({ status: 'ok', ...offer, releaseName: 'Tavrin 0.8.0', channel: 'stable' }),
         ['done', 'Tavrin güncel (sürüm 0.8.1).']],
        [[503, 'Update check could not start.'],
         ['problem', 'Güncellemeler denetlenemedi: Güncelleme denetimi başlatılamadı.']],
        [checked({ status: 'ok', available: true, ...offer, releaseName: HOSTILE, channel: 'beta' }),
         ['done', `Yeni bir sürüm var: ${HOSTILE}`]],
      ];
      for (const [answer, shown] of cases) {
        await setAnswers(page, { checkForUpdates: answer });
        const from = await requestCount(page);
        await page.click('#checkUpdates');
        await expectSent(page, from, [{ action: 'checkForUpdates' }]);
        assert.deepEqual(await statusOf(page, '#updateStatus'), shown);
        assert.equal(await page.isVisible('#updateOffer'), shown[1].startsWith('Yeni'), shown[1]);
      }
      assert.equal(await page.textContent('#updateDetails'), 'Sürüm 0.9.0 · beta · 80,3 MB');
      await assertOutsideIsText(page, '.settings-screen[data-screen="about"]', [HOSTILE]);

      // The offered update goes back as it came; the download runs until its
      // outcome, shown in the updater's words.
      const installs = [
        ['{"ok":false,"status":"validation-failed"}',
         ['problem', 'Güncelleme indirilemedi ya da doğrulanamadı. (validation-failed)']],
        [[400, 'The update request is invalid.'],
         ['problem', 'Güncelleme kurulamadı: Güncelleme isteği geçersiz.']],
        ['{"ok":true,"status":"install-started"}',
         ['done', 'Güncelleme doğrulandı ve kurulum programı başlatıldı. (install-started)']],
      ];
      for (const [answer, shown] of installs) {
        const from = await requestCount(page);
        await page.click('#installUpdate');
        await expectSent(page, from, [{ action: 'downloadAndInstallUpdate', ...offer }]);
        assert.equal(await page.isVisible('#updateProgress'), true);
        assert.equal(await page.isDisabled('#installUpdate'), true);
        assert.equal(await page.isDisabled('#checkUpdates'), true);
        assert.equal(await page.textContent('#installStatus'),
                     'Güncelleme indiriliyor ve doğrulanıyor… Bu işlem yarıda kesilemez.');
        await page.evaluate((given) => window.__answer('downloadAndInstallUpdate', given), answer);
        assert.deepEqual(await statusOf(page, '#installStatus'), shown);
        assert.equal(await page.isVisible('#updateProgress'), false);
      }
      await finish(page);
    });

    test('local model: state, grade, install with progress, cancel, stop, remove', async () => {
      const path = `C:\\Users\\${HOSTILE}\\Local AI\\Qwen3-4B-Q4_K_M.gguf`;
      const page = await open(shared.browser, {
        locale: 'en-US',
        answers: {
          getLocalAiStatus: snapshot({}),
          inspectLocalAiHardware: JSON.stringify({
            cpuName: HOSTILE, gpuName: '', grade: 'limited', performance: 'slow',
            memoryBytes: 8589934592, dedicatedGpuBytes: 0, freeDiskBytes: 53687091200,
            logicalProcessors: 4, vulkanAvailable: false, canInstall: true,
          }),
          installLocalAi: snapshot({ state: 'downloading', started: true }),
          cancelLocalAiInstall: snapshot({ state: 'downloading', receivedBytes: 1073741824, ok: true }),
        },
      });
      await page.click('#settingsButton');
      let from = await requestCount(page);
      await openScreen(page, 'local-ai');
      await expectSent(page, from, [{ action: 'getLocalAiStatus' }, { action: 'inspectLocalAiHardware' }]);
      assert.equal(await page.textContent('#modelState'), 'Not installed');
      assert.equal(await page.textContent('#hardwareVerdict'), 'Limited · slow answers');
      assert.deepEqual(await textsOf(page, '#hardwareFacts dd'),
                       [HOSTILE, '4', '8 GB', 'unknown', '0 B', '50 GB', 'missing']);
      assert.equal(await page.isVisible('#cancelModel'), false);

      from = await requestCount(page);
      await page.click('#installModel');
      await expectSent(page, from, [{ action: 'installLocalAi' }]);
      assert.deepEqual(await statusOf(page, '#modelStatus'), ['done', 'The download has started.']);
      assert.equal(await page.isVisible('#installModel'), false);
      await raise(page, { type: 'local-ai-status', status: JSON.parse(snapshot({
        state: 'downloading', receivedBytes: 1073741824, bytesPerSecond: 1048576,
      })) });
      assert.equal(await page.textContent('#modelProgressText'), '1 GB of 2.3 GB · 1 MB per second');
      assert.equal(await page.getAttribute('#modelProgress', 'aria-valuenow'), '1073741824');

      from = await requestCount(page);
      await page.click('#cancelModel');
      await expectSent(page, from, [{ action: 'cancelLocalAiInstall' }]);
      assert.deepEqual(await page.$eval('#modelStatus', (line) => [line.dataset.tone, line.textContent]),
                       ['pending', 'Stopping the download…']);
      // The download's end comes as an event: here the failure of a machine
      // without internet, in the service's own code.
      await raise(page, { type: 'local-ai-status', status: JSON.parse(snapshot({
        state: 'error', error: 'download-connection-failed', receivedBytes: 1073741824,
      })) });
      assert.equal(await page.textContent('#modelError'),
                   'The model could not be downloaded: download-connection-failed');
      assert.equal(await page.isVisible('#modelStatus'), false);
      assert.equal(await page.isVisible('#installModel'), true);
      assert.equal(await page.isVisible('#modelProgress'), false);

      const refusals = [
        [snapshot({ started: false, status: 'runtime-or-model-missing', runtimeAvailable: false }),
         ['problem', 'The model cannot be installed: the model server (llama-server.exe) is missing.']],
        [snapshot({ started: false, status: 'hardware-insufficient' }),
         ['problem', "This computer's hardware is not enough to run the model."]],
        [[503, 'Local AI service is unavailable.'],
         ['problem', 'The request could not be carried out: Local AI service is unavailable.']],
      ];
      for (const [answer, shown] of refusals) {
        await setAnswers(page, { installLocalAi: answer });
        await page.click('#installModel');
        assert.deepEqual(await statusOf(page, '#modelStatus'), shown);
      }

      // A ready model: its file, a server to stop, a removal to confirm.
      await raise(page, { type: 'local-ai-status', status: JSON.parse(snapshot({
        state: 'ready', installed: true, running: true, modelPath: path,
      })) });
      assert.equal(await page.textContent('#modelPath'), path);
      await assertOutsideIsText(page, '.settings-screen[data-screen="local-ai"]', [path, HOSTILE]);
      await setAnswers(page, {
        suspendLocalAi: '{"ok":true}',
        getLocalAiStatus: snapshot({ state: 'ready', installed: true, modelPath: path }),
        removeLocalAi: snapshot({ state: 'ready', installed: true, ok: false, status: 'busy' }),
      });
      from = await requestCount(page);
      await page.click('#suspendModel');
      await expectSent(page, from, [{ action: 'suspendLocalAi' }, { action: 'getLocalAiStatus' }]);
      assert.deepEqual(await statusOf(page, '#modelStatus'), ['done', 'The model server was stopped.']);
      assert.equal(await page.isVisible('#suspendModel'), false);
      from = await requestCount(page);
      await page.click('#removeModel');
      await page.click('text=Yes, remove');
      await expectSent(page, from, [{ action: 'removeLocalAi' }]);
      assert.deepEqual(await statusOf(page, '#modelStatus'),
                       ['problem', 'The model is in use or downloading; it was not removed.']);

      // Without a model the assistant's answer leads here.
      await raise(page, { type: 'local-ai-status', status: JSON.parse(snapshot({})) });
      await page.click('#closeSettings');
      await setAnswers(page, { runLocalAi: '{"ok":false,"status":"not-ready-or-busy"}' });
      from = await requestCount(page);
      await raise(page, { type: 'ai-command', token: 'ai-1', command: 'Özetle' });
      await page.waitForFunction((n) => window.__requests.slice(n).some(
        (r) => r.action === 'deliverAiResult'), from);
      assert.equal((await sentOf(page, 'deliverAiResult', from))[0].result,
                   'The local model is not installed yet. I opened Settings at Local model, ' +
                   'where you can download and install it.');
      assert.equal(await page.isVisible('.settings-screen[data-screen="local-ai"]'), true);
      await finish(page);
    });

    test('appearance: the chosen theme told to the window and kept, the profile picture, ' +
         'the default browser', async () => {
      const page = await open(shared.browser, {
        answers: { openDefaultAppsSettings: '{"ok":false,"runtime":"cef"}' },
      });
      await openScreen(page, 'appearance');
      const checked = () => page.$eval('#themeChoice input:checked', (input) => input.value);
      assert.equal(await checked(), 'system');
      const themes = [
        ['Koyu', 'dark', STATUS, ['done', 'Tema uygulandı.']],
        ['Açık', 'light', '{"ok":false,"runtime":"cef"}',
         ['problem', 'Tema uygulandı, ama pencerenin başlık çubuğu bu temaya geçirilemedi.']],
        ['Koyu', 'dark', [404, 'Unknown Tavrin native action.'],
         ['problem', 'Tema pencereye bildirilemedi: Bilinmeyen Tavrin yerel işlemi.']],
      ];
      for (const [label, theme, answer, shown] of themes) {
        await setAnswers(page, { setWindowTheme: answer });
        const from = await requestCount(page);
        await page.click(`#themeChoice >> text=${label}`);
        await expectSent(page, from, [{ action: 'setWindowTheme', theme, language: 'tr' }]);
        assert.equal(await page.getAttribute('html', 'data-theme'), theme);
        assert.deepEqual(await statusOf(page, '#themeStatus'), shown);
      }
      // A chosen theme stays over the system's and across a reload.
      await page.emulateMedia({ colorScheme: 'light' });
      assert.equal(await page.getAttribute('html', 'data-theme'), 'dark');
      await page.reload();
      await page.waitForFunction(() => window.__requests.some((r) => r.action === 'setWindowTheme'));
      assert.equal(await page.getAttribute('html', 'data-theme'), 'dark');
      assert.deepEqual((await sentOf(page, 'setWindowTheme'))[0],
                       { action: 'setWindowTheme', theme: 'dark', language: 'tr' });
      await openScreen(page, 'appearance');
      assert.equal(await checked(), 'dark');
      await page.click('#themeChoice >> text=Sistemle aynı');
      assert.equal(await page.getAttribute('html', 'data-theme'), 'light');

      const pictures = [
        ['{"ok":false,"reason":"cancelled"}', ['problem', 'Fotoğraf seçilmedi.']],
        ['{"ok":false,"reason":"too-large"}',
         ['problem', 'Seçilen dosya çok büyük; en çok 1,5 MB olabilir.']],
        ['{"ok":false,"reason":"invalid-type"}',
         ['problem', 'Yalnızca PNG, JPEG ve WebP resimleri seçilebilir.']],
        ['{"ok":false,"reason":"read-failed"}', ['problem', 'Seçilen dosya okunamadı.']],
        ['{"ok":true,"dataUrl":"data:text/html;base64,PGI+eDwvYj4="}',
         ['problem', 'Gelen resim kullanılamadı.']],
        [JSON.stringify({ ok: true, dataUrl: PNG }), ['done', 'Profil fotoğrafı değiştirildi.']],
      ];
      for (const [answer, shown] of pictures) {
        await setAnswers(page, { chooseProfileImage: answer });
        const from = await requestCount(page);
        await page.click('#chooseProfileImage');
        await expectSent(page, from, [{ action: 'chooseProfileImage' }]);
        assert.deepEqual(await statusOf(page, '#profileStatus'), shown);
        const picked = shown[0] === 'done';
        assert.equal(await page.isVisible('#profileAvatar'), picked, answer);
        assert.equal(await page.getAttribute('#profilePicture', 'src'), picked ? PNG : null, answer);
      }
      await page.click('#removeProfileImage');
      assert.equal(await page.isVisible('#profileAvatar'), false);
      assert.deepEqual(await statusOf(page, '#profileStatus'), ['done', 'Profil fotoğrafı kaldırıldı.']);

      for (const [answer, shown] of [
        ['{"ok":false,"runtime":"cef"}', ['problem', 'Windows varsayılan uygulamalar ayarları açılamadı.']],
        [STATUS, ['done', 'Windows varsayılan uygulamalar ayarları açıldı.']],
      ]) {
        await setAnswers(page, { openDefaultAppsSettings: answer });
        const from = await requestCount(page);
        await page.click('#makeDefaultBrowser');
        await expectSent(page, from, [{ action: 'openDefaultAppsSettings' }]);
        assert.deepEqual(await statusOf(page, '#defaultBrowserStatus'), shown);
      }
      await finish(page);
    });
  });
}
