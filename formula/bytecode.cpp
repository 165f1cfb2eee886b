/*
 * Issues the stamps that mark changed code and gives range-checked access to a compiled formula's
 * constant and reference slots.
 */
#include "formula/bytecode.h"

#include <atomic>

std::uint64_t NextCodeStamp()
{
    static std::atomic<std::uint64_t> counter{0};
    // Relaxed order is enough, since only distinct numbers matter; the + 1 leaves 0 to default,
    // empty tables.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TCompiledCode::Clear()
{
    // Clearing both tables gives them new stamps, so a decoded form built earlier no longer
    // matches.
    Code.clear();
    Constants.clear();
    ConstantCount = 0;
    FirstReferenceSlot = 0;
    SlotReferences.fill(nullptr);
}

Extended TCompiledCode::Constant(int slot) const
{
    if (slot < 1 || slot > ConstantCount || static_cast<std::size_t>(slot) >= Constants.size())
        return 0;
    return Constants[static_cast<std::size_t>(slot)];
}

void TCompiledCode::SetConstant(int slot, Extended value)
{
    // ConstantCount must be raised before a new slot is written.
    if (slot < 1 || slot > ConstantCount)
        return;
    if (Constants.size() < static_cast<std::size_t>(ConstantCount) + 1)
        Constants.resize(static_cast<std::size_t>(ConstantCount) + 1, 0);
    Constants.Set(static_cast<std::size_t>(slot), value);
}

const TFunDesc* TCompiledCode::Reference(int slot) const
{
    if (slot < 1 || slot > MaxCodeSlot)
        return nullptr;
    return SlotReferences[static_cast<std::size_t>(slot)];
}

void TCompiledCode::SetReference(int slot, const TFunDesc* entry)
{
    if (slot < 1 || slot > MaxCodeSlot)
        return;
    SlotReferences[static_cast<std::size_t>(slot)] = entry;
}
