/*
 * Shows stage hints one at a time, driven by events. SHOW_TUTORIAL carries a minor stage, which
 * indexes the key list; the key finds a content record, and ShowTutorial moves the frame and box
 * to that record's places and plays one tween sequence. m_IsContentShowing is set by the
 * sequence's first callback and lowered by its last or by Reset; requests made meanwhile go to the
 * queue, from which the last callback takes one. StartUp must have filled the content map before a
 * hint can be found.
 */
#include "battle/tutorial/TutorialOverlayView.h"

#include <stdexcept>

#include "engine/platform/Settings.h"
#include "engine/platform/TextFormat.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/LuDebugLog.h"

namespace {
// In seconds. One hint takes 0.05 delay, 0.1 fade in, 0.1 wait, 5 hold, 0.1 fade out and 0.1 wait,
// 5.45 in all.
constexpr float kShowDelay = 0.05f;
constexpr float kFade = 0.1f;
constexpr float kHold = 5.f;
}  // namespace

void TutorialOverlayView::OnCreated() {
    EventManager& bus = EventManager::Instance();
    // The flag is tested at each event, so both the setting read below and a later run past the
    // key list silence the requests that follow.
    bus.Listen("SHOW_TUTORIAL", this, [this](const std::string&, const engine::AnyRef&, const BoxedValue& v) {
        if (!m_ClearAllTutorial) ShowTutorialAtMinorStage(v.AsInt());
    });
    bus.Listen("CLOSE_TUTORIAL", this, [this](const std::string&, const engine::AnyRef&, const BoxedValue&) { Reset(); });
    m_ClearAllTutorial = engine::Settings::GetInt("CLEAR_ALL_TUTORIAL", 0) == 1;
}

void TutorialOverlayView::StartUp() {
    // Inactive children are searched too. Of records with the same key, the last one found stays
    // in the map.
    if (engine::SceneObject* model = m_DataModel.Get())
        for (TutorialContent* content : model->GetComponentsInChildren<TutorialContent>(true))
            m_TutorialContents[content->key].Reset(content);
    for (engine::CanvasGroup* group : {m_Attention.Get(), m_MessageBox.Get()}) {
        if (!group) continue;
        group->SetAlpha(0);
        group->Owner().SetActive(false);
    }
}

void TutorialOverlayView::OnRemoved() {
    EventManager::Instance().Unlisten("SHOW_TUTORIAL", this);
    EventManager::Instance().Unlisten("CLOSE_TUTORIAL", this);
}

const std::string& TutorialOverlayView::GetTutorialKey(int minorStage) const {
    // With ten keys, stages 0 to 9 pass and 10 throws.
    if (minorStage >= static_cast<int>(m_TutorialKeys.size()))
        throw std::out_of_range("minorStage가 TutorialKeys의 크기보다 큼");
    return m_TutorialKeys.at(static_cast<size_t>(minorStage));  // a negative stage fails here
}

void TutorialOverlayView::ShowTutorialAtMinorStage(int minorStage) {
    try {
        ShowTutorial(GetTutorialKey(minorStage));
    } catch (const std::exception& e) {
        // Past the list: every hint has had its turn, now and in later battles.
        LuDebugLog::Log(e.what());
        m_ClearAllTutorial = true;
        engine::Settings::SetInt("CLEAR_ALL_TUTORIAL", 1);
    }
}

TutorialContent* TutorialOverlayView::GetTutorialContent(const std::string& key) const {
    auto it = m_TutorialContents.find(key);
    return it == m_TutorialContents.end() ? nullptr : it->second.Get();
}

bool TutorialOverlayView::IsClearedTutorial(const std::string& key) const {
    // An unknown key counts as not cleared.
    TutorialContent* content = GetTutorialContent(key);
    return content && content->isCleared;
}

void TutorialOverlayView::ShowTutorial(const std::string& key) {
    TutorialContent* content = GetTutorialContent(key);
    if (!content) {
        LuDebugLog::LogWarning(engine::Format("{0} 키에 해당하는 튜토리얼 없음", key));
        return;
    }
    if (content->isCleared) {
        LuDebugLog::Log(engine::Format("{0}에 해당하는 튜토리얼 이미 클리어 함", key));
        return;
    }
    if (m_IsContentShowing) {
        // Not marked as cleared yet: a queued hint goes through the checks above again when its
        // turn comes.
        m_ContentQueue.emplace_back(content);
        return;
    }
    engine::CanvasGroup* attention = m_Attention.Get();
    engine::CanvasGroup* box = m_MessageBox.Get();
    if (attention)
        if (engine::RectTransform* target = content->attentionBox.Get()) {
            // The frame takes the target's size as well as its place; the message box below is
            // moved but keeps its own size.
            attention->Owner().GetTransform().SetPosition(target->Owner().GetTransform().Position());
            if (auto* rect = attention->Owner().GetComponent<engine::RectTransform>()) rect->SetSizeDelta(target->Size());
        }
    if (box)
        if (engine::RectTransform* target = content->messageBox.Get())
            box->Owner().GetTransform().SetPosition(target->Owner().GetTransform().Position());
    // Marked at the start rather than the end, so a hint put away early by Reset does not come
    // back.
    content->isCleared = true;
    if (engine::Text* message = m_Message.Get())
        message->SetText(LocalizationManager::Instance().LocalizedText(content->messageKey));

    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.AppendCallback([this] {
        m_IsContentShowing = true;
        ActiveContents(true);
    });
    seq.AppendInterval(kShowDelay);
    if (attention) seq.Append(engine::Tweens::Fade(*attention, 1.f, kFade));
    // Join runs the box's fade beside the frame's. With no frame there is no fade to join, so the
    // box's is appended as a step of its own.
    if (box) attention ? (void)seq.Join(engine::Tweens::Fade(*box, 1.f, kFade)) : (void)seq.Append(engine::Tweens::Fade(*box, 1.f, kFade));
    seq.AppendInterval(kFade);
    seq.AppendInterval(kHold);
    if (attention) seq.Append(engine::Tweens::Fade(*attention, 0.f, kFade));
    if (box) attention ? (void)seq.Join(engine::Tweens::Fade(*box, 0.f, kFade)) : (void)seq.Append(engine::Tweens::Fade(*box, 0.f, kFade));
    seq.AppendInterval(kFade);
    seq.AppendCallback([this] {
        ActiveContents(false);
        // Lowered before the queue is checked; otherwise ShowTutorial would put the next hint
        // straight back in the queue.
        m_IsContentShowing = false;
        CheckContentsInQueue();
    });
    seq.SetTarget(this);
    m_TutorialSequence = seq;
}

void TutorialOverlayView::CheckContentsInQueue() {
    if (m_ContentQueue.empty()) return;
    engine::Ref<TutorialContent> next = m_ContentQueue.front();
    m_ContentQueue.pop_front();
    if (TutorialContent* content = next.Get()) ShowTutorial(content->key);
}

void TutorialOverlayView::Reset() {
    if (!m_TutorialSequence.IsPlaying()) return;
    // A killed sequence does not reach its last callback, so the hiding and the flag are handled
    // here, without the queue check.
    m_TutorialSequence.Kill();
    ActiveContents(false);
    m_IsContentShowing = false;
}

void TutorialOverlayView::ActiveContents(bool value) {
    for (engine::CanvasGroup* group : {m_Attention.Get(), m_MessageBox.Get()})
        if (group) group->Owner().SetActive(value);
}
