#include "tax_engine/CQELLohnarten.h"

#include "tax_engine/RanvoldQuestionHandler.h"

CQELLohnarten::~CQELLohnarten() = default;

std::int32_t CQELLohnarten::AddItem(std::int32_t id, const char* text, double betrag) {
    if (id == 0) {
        if (Liste.empty()) {
            id = 1;
        } else {
            Lohnart = Liste.back();
            id = Lohnart.Id + 1;
        }
    }
    Lohnart.Id = id;
    Lohnart.Text = text != nullptr ? text : "";
    Lohnart.Betrag = betrag;
    Liste.push_back(Lohnart);
    return id;
}

std::int32_t CQELLohnarten::ReplaceItem(std::int32_t id, const char* text, double betrag) {
    for (QELLohnart& line : Liste) {
        if (line.Id != id) continue;
        line.Text = text != nullptr ? text : "";
        line.Betrag = betrag;
    }
    return id;
}

bool CQELLohnarten::RemoveItem(std::int32_t id) {
    for (auto it = Liste.begin(); it != Liste.end(); ++it) {
        if (it->Id == id) {
            Liste.erase(it);
            return true;
        }
    }
    return false;
}

double CQELLohnarten::GetGesamt() {
    const double sum = Calc();
    if (sum != 0.0) Gesamt = sum;
    return Gesamt;
}

bool CQELLohnarten::SetGesamt(double gesamt) {
    if (!Liste.empty() &&
        !RanvoldQuestionHandler::Ask("Für diese Abrechnung wurden bereits Beträge eingeben. "
                                     "Sollen die eingegebenen Daten überschrieben werden?")) {
        return false;
    }
    Liste.clear();
    Gesamt = gesamt;
    return true;
}

void CQELLohnarten::Initialize() {
    Liste.clear();
    Gesamt = 0.0;
}

double CQELLohnarten::Calc() const {
    double sum = 0.0;
    for (const QELLohnart& line : Liste) sum += line.Betrag;
    return sum;
}
