// The downloads screen of the shipped interface page's settings, with the
// stand-in bridge of interface_page.mjs: the list as "listDownloads" gives
// it and as the "download" events change it, the commands each state allows
// and the answers to them, the download folder, and the form that downloads
// an address in the active tab.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import {
  STATUS, expectSent, finish, open, openWithTab, raise, requestCount,
} from './interface_page.mjs';
import {
  HOSTILE, assertOutsideIsText, openScreen, setAnswers, statusOf,
} from './settings_screens.mjs';

const REFUSED = '{"ok":false,"runtime":"cef"}';
const MB = 1048576;

// A download's JSON form as the native side writes it.
const record = (id, fields = {}) => ({
  id, fileName: `dosya-${id}.zip`, path: `C:\\Users\\deniz\\Downloads\\dosya-${id}.zip`,
  state: 'progressing', paused: false, receivedBytes: 0, totalBytes: 0, ...fields,
});

const row = (id) => `.download-row[data-id="${id}"]`;

// Each row, top to bottom: id, name, state, progress line, buttons, and
// whether its bar shows.
const rowsOf = (page) => page.$$eval('.download-row', (rows) => rows.map((item) => [
  item.dataset.id,
  item.querySelector('.download-name').textContent,
  item.querySelector('.download-state').textContent,
  item.querySelector('.download-meta').textContent,
  [...item.querySelectorAll('.download-actions button')].map((button) => button.textContent),
  !item.querySelector('.progress').hidden,
]));

const LISTED = [
  record('1', { state: 'completed', receivedBytes: 2048, totalBytes: 2048 }),
  // Saved under another name, as one of that name was there.
  record('2', { state: 'cancelled', receivedBytes: 1024, totalBytes: 4096,
                path: 'C:\\Users\\deniz\\Downloads\\dosya-2 (1).zip' }),
  record('3', { state: 'interrupted', totalBytes: -1, path: '' }),
  record('4', { state: 'started' }),
  record('9', { fileName: HOSTILE, path: `C:\\Users\\deniz\\Downloads\\${HOSTILE}`,
                receivedBytes: MB, totalBytes: 4 * MB }),
  record('10', { paused: true, receivedBytes: 3 * MB, totalBytes: 4 * MB }),
];

// LISTED as the screen draws it, newest first.
const DRAWN = [
  ['10', 'dosya-10.zip', 'Duraklatıldı', '3 MB / 4 MB · %75', ['Sürdür', 'İptal et'], true],
  ['9', HOSTILE, 'İndiriliyor', '1 MB / 4 MB · %25', ['Duraklat', 'İptal et'], true],
  ['4', 'dosya-4.zip', 'Başlıyor', '0 B indirildi', [], true],
  ['3', 'dosya-3.zip', 'Yarıda kesildi', '0 B indirildi', ['Yeniden dene'], false],
  ['2', 'dosya-2 (1).zip', 'İptal edildi', '1 KB / 4 KB', ['Yeniden dene'], false],
  ['1', 'dosya-1.zip', 'Tamamlandı', '2 KB', ['Aç', 'Klasörde göster'], false],
];

export function settingsDownloadsChecks(shared) {
  describe('settings: downloads', () => {
    test('listed newest first with the commands each state allows, kept current by the events',
         async () => {
      const page = await open(shared.browser, { held: ['listDownloads'] });
      await page.waitForFunction(() =>
        window.__requests.some((request) => request.action === 'getLocalAiStatus'));
      let from = await requestCount(page);
      await openScreen(page, 'downloads');
      await expectSent(page, from, [{ action: 'listDownloads' }]);
      assert.deepEqual(await page.$eval('#downloadsStatus', (line) => [line.dataset.tone,
        line.textContent]), ['pending', 'İndirmeler okunuyor…']);
      // A download reported while the list is on its way is newer than the
      // list: it stays.
      await raise(page, { type: 'download', item: record('12', { state: 'started' }) });
      await page.evaluate((list) => window.__answer('listDownloads', list), JSON.stringify(LISTED));
      await page.waitForSelector('#downloadsStatus', { state: 'hidden' });
      assert.deepEqual(await rowsOf(page), [
        ['12', 'dosya-12.zip', 'Başlıyor', '0 B indirildi', [], true], ...DRAWN]);
      assert.equal(await page.isVisible('#downloadsEmpty'), false);
      await assertOutsideIsText(page, '#downloadList', [HOSTILE]);
      assert.equal(await page.getAttribute(`${row('9')} .progress`, 'aria-valuenow'), String(MB));

      // Progress moves a row under a press on its button and keeps the
      // keyboard where it was; a pause turns its buttons, the keyboard
      // staying with its command; a new download comes on top; an end
      // leaves the commands of the end.
      const running = (fields) => ({ type: 'download', item: { ...LISTED[4], ...fields } });
      const focused = () => page.evaluate(() => [
        document.activeElement.closest('.download-row')?.dataset.id,
        document.activeElement.textContent]);
      await page.hover(`${row('9')} [data-command="pause"]`);
      await page.mouse.down();
      await raise(page, running({ receivedBytes: 2 * MB }));
      from = await requestCount(page);
      await page.mouse.up();
      await expectSent(page, from, [{ action: 'downloadAction', id: '9', command: 'pause' }]);
      assert.deepEqual((await rowsOf(page))[2], ['9', HOSTILE, 'İndiriliyor', '2 MB / 4 MB · %50',
                                                  ['Duraklat', 'İptal et'], true]);
      await page.focus(`${row('9')} [data-command="cancel"]`);
      await raise(page, running({ receivedBytes: 3 * MB }));
      assert.deepEqual(await focused(), ['9', 'İptal et']);
      await raise(page, running({ receivedBytes: 3 * MB, paused: true }));
      assert.deepEqual((await rowsOf(page))[2], ['9', HOSTILE, 'Duraklatıldı', '3 MB / 4 MB · %75',
                                                  ['Sürdür', 'İptal et'], true]);
      assert.deepEqual(await focused(), ['9', 'İptal et']);
      await raise(page, running({ state: 'interrupted' }));
      assert.deepEqual(await focused(), ['9', 'Yeniden dene']);
      await raise(page, { type: 'download', item: record('13', { receivedBytes: 512 }) });
      await raise(page, { type: 'download', item: {
        ...LISTED[5], state: 'completed', paused: false, receivedBytes: 4 * MB } });
      const rows = await rowsOf(page);
      assert.deepEqual(rows.map(([id]) => id), ['13', '12', '10', '9', '4', '3', '2', '1']);
      assert.deepEqual(rows[0], ['13', 'dosya-13.zip', 'İndiriliyor', '512 B indirildi',
                                 ['Duraklat', 'İptal et'], true]);
      assert.deepEqual(rows[2], ['10', 'dosya-10.zip', 'Tamamlandı', '4 MB',
                                 ['Aç', 'Klasörde göster'], false]);

      // No download: the screen says so until one comes; a list that cannot
      // be read says why.
      await page.click('#closeSettings');
      await page.click('#settingsButton');
      await page.evaluate(() => window.__answer('listDownloads', '[]'));
      await page.waitForSelector('#downloadsEmpty', { state: 'visible' });
      assert.equal(await page.textContent('#downloadsEmpty'), 'Bu oturumda indirilen dosya yok.');
      assert.equal(await page.isVisible('#downloadList'), false);
      await raise(page, { type: 'download', item: record('14', { state: 'started' }) });
      assert.equal(await page.isVisible('#downloadsEmpty'), false);
      assert.deepEqual((await rowsOf(page)).map(([id]) => id), ['14']);
      await page.click('#closeSettings');
      from = await requestCount(page);
      await page.click('#settingsButton');
      await expectSent(page, from, [{ action: 'listDownloads' }]);
      await page.evaluate(() => window.__answer('listDownloads', [500, 'Native bridge failed.']));
      assert.deepEqual(await statusOf(page, '#downloadsStatus'),
                       ['problem', 'İndirmeler okunamadı: Native bridge failed.']);
      await finish(page);
    });

    test('the commands, the folder and an address downloaded in the active tab, with the ' +
         'answers shown', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/', {
        answers: { listDownloads: JSON.stringify(LISTED) },
      });
      // Ctrl+J in the interface opens the settings at the downloads.
      await openScreen(page, 'passwords');
      let from = await requestCount(page);
      await page.keyboard.press('Control+j');
      await page.waitForSelector('.settings-screen[data-screen="downloads"]', { state: 'visible' });
      assert.equal(await page.evaluate(() => document.activeElement.dataset.screen), 'downloads');
      await expectSent(page, from, [{ action: 'listDownloads' }]);
      await page.waitForSelector(row('1'));

      const commands = [
        ['9', 'Duraklat', 'pause', STATUS, ['done', `${HOSTILE} duraklatıldı.`]],
        ['10', 'Sürdür', 'resume', REFUSED, ['problem',
          'dosya-10.zip sürdürülemedi: indirme artık sürmüyor ya da duraklatılmamış.']],
        ['10', 'İptal et', 'cancel', STATUS, ['done', 'dosya-10.zip iptal ediliyor.']],
        ['1', 'Aç', 'open', REFUSED, ['problem',
          'dosya-1.zip açılamadı: dosya yerinde değil ya da onu açacak bir program yok.']],
        ['1', 'Klasörde göster', 'show-in-folder', STATUS, ['done',
          'dosya-1.zip klasöründe gösterildi.']],
        ['3', 'Yeniden dene', 'retry', STATUS, ['done', 'dosya-3.zip yeniden indiriliyor.']],
        ['2', 'Yeniden dene', 'retry', [500, 'Native bridge failed.'], ['problem',
          'İndirme komutu yerine getirilemedi: Native bridge failed.']],
      ];
      for (const [id, label, command, answer, shown] of commands) {
        await setAnswers(page, { downloadAction: answer });
        from = await requestCount(page);
        await page.click(`${row(id)} .download-actions >> text=${label}`);
        await expectSent(page, from, [{ action: 'downloadAction', id, command }]);
        assert.deepEqual(await statusOf(page, '#downloadsStatus'), shown, command);
        if (id === '9') await assertOutsideIsText(page, '#downloadsStatus', [HOSTILE]);
      }

      for (const [answer, shown] of [
        [REFUSED, ['problem', 'İndirme klasörü açılamadı.']],
        [STATUS, ['done', 'İndirme klasörü açıldı.']],
      ]) {
        await setAnswers(page, { openDownloads: answer });
        from = await requestCount(page);
        await page.click('#openDownloadFolder');
        await expectSent(page, from, [{ action: 'openDownloads' }]);
        assert.deepEqual(await statusOf(page, '#downloadsStatus'), shown);
      }

      // What is no web address is refused here, and nothing is sent.
      const notWeb = 'Yalnızca http:// ya da https:// ile başlayan web adresleri indirilebilir.';
      for (const [typed, shown] of [
        ['', 'İndirilecek bir adres yazın.'], ['   ', 'İndirilecek bir adres yazın.'],
        ['ftp://ornek.com/a.zip', notWeb], ['file:///C:/a.zip', notWeb], ['C:\\a.zip', notWeb],
        ['javascript:alert(1)', notWeb], ['bir dosya', notWeb],
      ]) {
        await page.fill('#downloadAddress', typed);
        from = await requestCount(page);
        await page.click('#downloadStart');
        assert.deepEqual(await statusOf(page, '#downloadFormStatus'), ['problem', shown], typed);
        assert.equal(await requestCount(page), from, typed);
        assert.equal(await page.inputValue('#downloadAddress'), typed);
      }

      // A typed host name is its https address; the download goes to the
      // active tab, here a second one.
      await raise(page, { type: 'popup', url: 'https://second.example/' });
      await page.waitForSelector('#settings', { state: 'hidden' });
      await page.keyboard.press('Control+j');
      const typed = 'ornek.com/büyük.bin';
      const url = 'https://ornek.com/b%C3%BCy%C3%BCk.bin';
      for (const [answer, shown, left] of [
        [REFUSED, ['problem',
          'İndirme başlamadı: etkin sekme kapanmış ya da adres kabul edilmedi.'], typed],
        [[400, 'Invalid download request.'],
         ['problem', 'İndirme başlatılamadı: Invalid download request.'], typed],
        [STATUS, ['done', 'İndirme başladı; listede görünecek.'], ''],
      ]) {
        await setAnswers(page, { startDownload: answer });
        await page.fill('#downloadAddress', typed);
        from = await requestCount(page);
        await page.press('#downloadAddress', 'Enter');
        await expectSent(page, from, [{ action: 'startDownload', tabId: 'tab-2', url }]);
        assert.deepEqual(await statusOf(page, '#downloadFormStatus'), shown);
        assert.equal(await page.inputValue('#downloadAddress'), left);
      }

      // A new tab has no page to download in.
      await raise(page, { type: 'navigation-command', command: 'new-tab' });
      await page.keyboard.press('Control+j');
      await page.fill('#downloadAddress', url);
      from = await requestCount(page);
      await page.click('#downloadStart');
      assert.deepEqual(await statusOf(page, '#downloadFormStatus'), [
        'problem', 'İndirme etkin sekmede başlar: önce bir sekmede sayfa açın.']);
      assert.equal(await requestCount(page), from);
      await finish(page);
    });

    test('in English', async () => {
      const page = await open(shared.browser, {
        locale: 'en-US', answers: { listDownloads: JSON.stringify(LISTED.slice(0, 2)) },
      });
      await openScreen(page, 'downloads');
      await page.waitForSelector(row('1'));
      assert.equal(await page.textContent('#settingsNav [data-screen="downloads"]'), 'Downloads');
      assert.deepEqual(await rowsOf(page), [
        ['2', 'dosya-2 (1).zip', 'Cancelled', '1 KB of 4 KB', ['Retry'], false],
        ['1', 'dosya-1.zip', 'Completed', '2 KB', ['Open', 'Show in folder'], false],
      ]);
      await finish(page);
    });
  });
}
