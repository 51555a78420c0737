// The page's own words (the game has its own, in its assets): in the language of ?lang=..., else
// the browser's, else English.

const TEXTS = {
  en: {
    loading: 'Loading…',
    downloading: (done, total) => `Downloading: ${done} of ${total} MB`,
    downloadingUnknown: (done) => `Downloading: ${done} MB`,
    starting: 'Starting…',
    turnTitle: 'Turn your phone',
    turnHint: 'Brindlefort plays in landscape.',
    noWebgl2Title: 'This browser cannot run Brindlefort',
    noWebgl2Hint:
      'Brindlefort draws with WebGL 2, which this browser does not offer or has turned off. ' +
      'An up-to-date Chrome, Firefox, Safari or Edge has it; check that hardware acceleration is on.',
    downloadTitle: 'The download failed',
    downloadHint: 'Check the connection and try again.',
    retry: 'Retry',
    reload: 'Reload',
    crashTitle: 'The game stopped',
    crashHint: 'Something went wrong inside the game. The progress up to the last save is kept.',
    usageTitle: 'The address has an option the game does not take',
    usageHint: 'The game was started with the options after the “?” in the address.',
    playPlain: 'Play without the options',
    endedTitle: 'The game has ended',
    playAgain: 'Play again',
  },
  'zh-Hans': {
    loading: '加载中…',
    downloading: (done, total) => `正在下载：${done} / ${total} MB`,
    downloadingUnknown: (done) => `正在下载：${done} MB`,
    starting: '正在启动…',
    turnTitle: '请横过手机',
    turnHint: 'Brindlefort 需要横屏游玩。',
    noWebgl2Title: '此浏览器无法运行 Brindlefort',
    noWebgl2Hint:
      'Brindlefort 使用 WebGL 2 绘图，而此浏览器不支持或已将其关闭。' +
      '最新版的 Chrome、Firefox、Safari 或 Edge 都支持；请确认已开启硬件加速。',
    downloadTitle: '下载失败',
    downloadHint: '请检查网络连接后重试。',
    retry: '重试',
    reload: '重新加载',
    crashTitle: '游戏已停止',
    crashHint: '游戏内部出错。最后一次保存之前的进度都已保留。',
    usageTitle: '网址中有游戏不接受的选项',
    usageHint: '游戏以网址中“?”之后的选项启动。',
    playPlain: '不带选项开始游戏',
    endedTitle: '游戏已结束',
    playAgain: '再玩一次',
  },
};

export function pickLanguage(search, browserLanguages = []) {
  const asked = new URLSearchParams(search).get('lang');
  for (const tag of [asked, ...browserLanguages]) {
    if (!tag) continue;
    if (TEXTS[tag]) return tag;
    if (/^zh(-(hans|cn|sg|my))?$/i.test(tag) || /^zh-hans-/i.test(tag)) return 'zh-Hans';
    if (/^en\b/i.test(tag)) return 'en';
  }
  return 'en';
}

export function textsFor(language) {
  return TEXTS[language] ?? TEXTS.en;
}
