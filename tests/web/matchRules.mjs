// The rules a level's trace obeys, whatever the seed: who answered what, which trap sprang under
// whom, who left, and how the level ended. Returns the rules broken, as sentences.
export const platformOf = { LevelGate: 'GatePlatform', LevelIce: 'IcePlatform', LevelCatapul: 'CatapulPlatform' };

export function brokenRules(trace, scene) {
  const broken = [];
  const level = trace.findIndex((r) => r.event === 'scene_loaded' && r.name === scene);
  if (level < 0) {
    return [`${scene} was never loaded`];
  }
  const records = trace.slice(level);
  const endings = records.filter((r) => r.event === 'level_win' || r.event === 'level_lose');
  if (endings.length !== 1) {
    broken.push(`the level ended ${endings.length} times`);
  }
  const opponents = new Set(records.filter((r) => r.event === 'skill').map((r) => r.name));
  let player = null;
  let challenger = null;
  let question = null;
  let tapped = null;
  for (let i = 0; i < records.length; ++i) {
    const r = records[i];
    if (r.event === 'challenger_changed') {
      challenger = r;
      if (r.is_player) {
        player = r.name;
      } else if (!opponents.has(r.name)) {
        broken.push(`${r.name} was challenged but is no opponent`);
      }
      tapped = null;
    } else if (r.event === 'question_changed') {
      question = r;
    } else if (r.event === 'player_answer') {
      tapped = r.button;
    } else if (r.event === 'platform_activated' && r.kind !== platformOf[scene]) {
      broken.push(`a ${r.kind} sprang on ${scene}`);
    } else if (r.event === 'answer_judged') {
      if (!challenger || r.name !== challenger.name) {
        broken.push(`${r.name} answered out of turn at frame ${r.frame}`);
      }
      if (challenger && challenger.is_player && question && (tapped === question.right) !== r.right) {
        broken.push(`the player's tap ${tapped} on a question whose answer is ${question.right} was judged ${r.right}`);
      }
      const later = records.slice(i + 1);
      const nextTurn = later.findIndex((x) => x.event === 'challenger_changed');
      const beforeNextTurn = nextTurn < 0 ? later : later.slice(0, nextTurn);
      const sprang = beforeNextTurn.some((x) => x.event === 'platform_activated' && x.character === r.name);
      if (sprang === r.right) {
        broken.push(`${r.name} answered ${r.right ? 'right' : 'wrong'} and the trap ${sprang ? 'sprang' : 'held'}`);
      }
      const left = later.some((x) => x.event === 'eliminated' && x.name === r.name);
      if (!r.right && !(challenger && challenger.is_player) && !left) {
        broken.push(`${r.name} answered wrong and stayed`);
      }
    }
  }
  const eliminated = records.filter((r) => r.event === 'eliminated').length;
  const playerMissed = records.some((r) => r.event === 'answer_judged' && r.name === player && !r.right);
  if (endings[0]?.event === 'level_win' && (eliminated !== opponents.size || playerMissed)) {
    broken.push(`won with ${eliminated} of ${opponents.size} opponents gone${playerMissed ? ' after a miss' : ''}`);
  }
  if (endings[0]?.event === 'level_lose' && !playerMissed) {
    broken.push('lost without a wrong answer by the player');
  }
  return broken;
}
